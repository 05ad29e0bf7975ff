/*
 * Turns the selection and title of a drag's source window into data a drop can work through: item
 * indexes, locked tables and full OEM paths. An index from the selection picks a record in the
 * table, the record leads to a name in the pool, and sourcePathOf puts that name behind the
 * window's directory. Indexes come from the list box and records from the window's tables, so the
 * two can disagree until keepListedIndexes has compared them. Each of the three resources has its
 * own begin and end call, and a failed begin leaves nothing to end.
 */
#include "dragdrop/drag_source.h"

#include "base/memory_messages.h"
#include "fileops/dos_paths.h"

#include <platform/controls.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>

namespace {

// A null callback makes the failure silent; callers still learn of it from their FALSE result.
void tell(void (*showFailure)()) {
    if (showFailure != nullptr) showFailure();
}

BOOL fetchSelection(HWND listBox, DragSelection* selection, void (*showNoBlock)(),
                    void (*showNoLock)()) {
    *selection = DragSelection{};
    LRESULT selected = SendMessage(listBox, LB_GETSELCOUNT, 0, 0);
    // LB_GETSELCOUNT answers a negative LB_ERR for a single-selection list box, which counts here
    // as nothing selected.
    UINT wanted = selected > 0 ? static_cast<UINT>(selected) : 0;
    selection->block = GlobalAlloc(GHND, wanted * sizeof(int));
    if (selection->block == 0) {
        tell(showNoBlock);
        return FALSE;
    }
    selection->indexes = static_cast<int*>(GlobalLock(selection->block));
    if (selection->indexes == nullptr) {
        // The handle is cleared along with the block, so a caller that gets FALSE holds no stale
        // handle.
        GlobalFree(selection->block);
        selection->block = 0;
        tell(showNoLock);
        return FALSE;
    }
    LRESULT written = SendMessage(listBox, LB_GETSELITEMS, static_cast<WPARAM>(wanted),
                                  reinterpret_cast<LPARAM>(selection->indexes));
    // The count is what the list box reports having written, not what was asked for, so an error
    // gives an empty selection.
    selection->count = written > 0 ? static_cast<UINT>(written) : 0;
    return TRUE;
}

// Sized to the whole title: a cut title would name another directory.
UINT sourcePathSize(HWND directoryWindow) {
    return static_cast<UINT>(GetWindowTextLength(directoryWindow)) + NAME_ROOM;
}

// The directory of the title, in OEM, with the backslash behind which the names go.
void readSourceDirectory(SourcePath* path, HWND directoryWindow) {
    LPSTR text = path->buffer.text;
    GetWindowText(directoryWindow, text, GetWindowTextLength(directoryWindow) + 1);
    AnsiToOem(text, text);

    // C:\DOS\*.* gives C:\DOS; a root's C:\*.* gives C:.
    LPSTR pattern = std::strrchr(text, '\\');
    *(pattern != nullptr ? pattern : text) = '\0';
    // With the pattern cut off, the last backslash left is the one before the directory's own
    // name: C:\DOS gives a parentLength of 2. A root, now C:, has none, so its whole length, also
    // 2, is used.
    LPSTR parent = std::strrchr(text, '\\');
    path->parentLength = static_cast<int>(parent != nullptr ? parent - text : lstrlen(text));
    lstrcat(text, "\\");
    path->name = text + lstrlen(text);
}

} // namespace

BOOL fetchDragSelection(HWND listBox, DragSelection* selection) {
    return fetchSelection(listBox, selection, showOutOfGlobalMemory, showCannotLock);
}

BOOL fetchDragSelection(HWND listBox, DragSelection* selection, void (*showFailure)()) {
    return fetchSelection(listBox, selection, showFailure, showFailure);
}

void keepListedIndexes(DragSelection* selection, DWORD count) {
    UINT kept = 0;
    for (UINT i = 0; i < selection->count; ++i) {
        int index = selection->indexes[i];
        // Compacts in place: kept never runs ahead of i, so no index is overwritten before it is
        // read, and the order stays ascending.
        if (index >= 0 && static_cast<DWORD>(index) < count) selection->indexes[kept++] = index;
    }
    selection->count = kept;
}

void releaseDragSelection(DragSelection* selection) {
    GlobalUnlock(selection->block);
    GlobalFree(selection->block);
    *selection = DragSelection{};
}

BOOL lockListTables(HWND listWindow, ListTables* tables) {
    return lockListTables(listWindow, tables, showCannotLock);
}

BOOL lockListTables(HWND listWindow, ListTables* tables, void (*showFailure)()) {
    *tables = ListTables{listWindow, nullptr, nullptr, 0};
    auto* header = static_cast<ListHeader*>(LocalLock(listHeaderOf(listWindow)));
    if (header != nullptr) {
        tables->count = header->count;
        // Only the count is needed from the header, so its lock ends here and unlockListTables has
        // just the table and the pool to release.
        LocalUnlock(listHeaderOf(listWindow));
        tables->table = static_cast<DirEntry*>(LocalLock(entryTableOf(listWindow)));
        tables->pool = static_cast<char*>(LocalLock(namePoolOf(listWindow)));
    }
    // Either lock may have failed alone; unlockListTables skips the null one and releases the
    // other.
    if (tables->table != nullptr && tables->pool != nullptr) return TRUE;
    unlockListTables(tables);
    tell(showFailure);
    return FALSE;
}

void unlockListTables(ListTables* tables) {
    if (tables->table != nullptr) LocalUnlock(entryTableOf(tables->window));
    if (tables->pool != nullptr) LocalUnlock(namePoolOf(tables->window));
    tables->table = nullptr;
    tables->pool = nullptr;
}

BOOL beginSourcePath(SourcePath* path, HWND directoryWindow) {
    if (!allocateLocalBuffer(&path->buffer, sourcePathSize(directoryWindow))) return FALSE;
    readSourceDirectory(path, directoryWindow);
    return TRUE;
}

BOOL beginSourcePath(SourcePath* path, HWND directoryWindow, void (*showFailure)()) {
    if (!allocateLocalBuffer(&path->buffer, sourcePathSize(directoryWindow), showFailure)) {
        return FALSE;
    }
    readSourceDirectory(path, directoryWindow);
    return TRUE;
}

LPCSTR sourcePathOf(SourcePath* path, LPCSTR listedName) {
    LPSTR text = path->buffer.text;
    // Whichever entry came before, a backslash stands here again: the listed directory's own,
    // or the one appended behind a root's drive.
    text[path->parentLength] = '\\';
    if (isParentName(listedName)) {
        text[path->parentLength] = '\0';
    } else {
        AnsiToOem(listedName, path->name);
    }
    return text;
}

void endSourcePath(SourcePath* path) {
    freeLocalBuffer(&path->buffer);
    path->name = nullptr;
}

#include "dragdrop/vanished_entries.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "dragdrop/drag_source.h"
#include "fileops/trashed_paths.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/text.h>
#include <platform/user.h>

#include <string>
#include <vector>

namespace {

// The sentence's words around the action and the path, with the terminator.
constexpr UINT MESSAGE_ROOM = 48;

// One selected entry that is gone: its list index and its full OEM path.
struct Vanished {
    int index;
    std::string path;
};

bool exists(LPCSTR path) {
    DosFileStatus status;
    return DosGetFileStatus(path, &status) != FALSE;
}

// The selected entries gone from the disk, read while the source's tables are locked. Short
// of memory nothing is looked at, and nothing is said: the drop itself will tell.
std::vector<Vanished> findVanished(HWND sourceList, SourcePath* path, bool fromTrash) {
    std::vector<Vanished> vanished;
    DragSelection selection;
    if (!fetchDragSelection(sourceList, &selection, nullptr)) return vanished;
    ListTables source;
    if (lockListTables(GetParent(sourceList), &source, nullptr)) {
        keepListedIndexes(&selection, source.count);
        for (UINT i = 0; i < selection.count; ++i) {
            int index = selection.indexes[i];
            LPCSTR name = source.pool + source.table[index].nameOffset;
            // The trash's records hold full paths; a directory window's entries are named
            // below its directory.
            LPCSTR full = fromTrash ? name : sourcePathOf(path, name);
            if (!exists(full)) vanished.push_back({index, full});
        }
        unlockListTables(&source);
    }
    releaseDragSelection(&selection);
    return vanished;
}

void showVanished(LPCSTR action, const std::string& path) {
    LocalBuffer text;
    if (!allocateLocalBuffer(&text, static_cast<UINT>(path.size()) + MESSAGE_ROOM)) return;
    wsprintf(text.text, "Unable to %s %s.  It no longer exists", action, path.c_str());
    // The path is OEM; the box draws ANSI (the sentence is the same in both).
    OemToAnsi(text.text, text.text);
    MessageBox(hwndFrame, text.text, "Tralo", MB_OK | MB_ICONEXCLAMATION);
    freeLocalBuffer(&text);
}

} // namespace

bool leaveOutVanishedEntries(HWND sourceList, LPCSTR action) {
    HWND sourceWindow = GetParent(sourceList);
    bool fromTrash = sourceWindow == hwndTrash;
    SourcePath path{};
    if (!fromTrash && !beginSourcePath(&path, sourceWindow, nullptr)) return false;
    std::vector<Vanished> vanished = findVanished(sourceList, &path, fromTrash);
    if (!fromTrash) endSourcePath(&path);
    // The boxes come once the tables are unlocked: the windows repaint behind them.
    for (const Vanished& entry : vanished) {
        showVanished(action, entry.path);
        SendMessage(sourceList, LB_SETSEL, FALSE, entry.index);
        markTrashEntryGone(hwndTrash, entry.path.c_str());
    }
    return !vanished.empty();
}

#include "dirwin/directory_scan.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/local_buffer.h"
#include "base/memory_messages.h"
#include "dirwin/entry_drawing.h"
#include "dirwin/entry_filter.h"
#include "dirwin/entry_sort.h"
#include "dirwin/list_window.h"
#include "dirwin/tree_size.h"
#include "fileops/dos_paths.h"
#include "fileops/trashed_paths.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>

namespace {

constexpr LPCSTR PARENT_DIR_SUFFIX = "  (Parent Dir)";
// The directory path with its trailing backslash and the include pattern.
constexpr int SEARCH_PATH_SIZE = 260;
// An entry's full path is formed over the pattern: room for a 12-character name after the
// longest directory part.
constexpr int SCAN_BUFFER_SIZE = SEARCH_PATH_SIZE + 12;

void showCannotRedisplay() {
    MessageBox(hwndFrame, "Unable to redisplay list.  Not enough local heap", nullptr,
               MB_SYSTEMMODAL | MB_ICONHAND);
}

// --- Names -------------------------------------------------------------------------------------

// A path without any backslash names no directory: nothing of it is kept.
void cutAfterLastBackslash(LPSTR path) {
    LPSTR last = std::strrchr(path, '\\');
    *(last != nullptr ? last + 1 : path) = '\0';
}

// --- The directory scan ------------------------------------------------------------------------

// The scan's one buffer: the search path, and over its pattern the full path of each entry.
struct ScanPath {
    LPSTR text;
    int directoryLength; // up to and with the directory's trailing backslash
    // Where the directory's parent ends ("C:" for C:\DIR\): the parent-directory entry stands
    // for that path, as the trash and the tree sizes know it.
    int parentLength;
};

// The directory to read, with a trailing backslash, and the first item to show
// afterwards. False when the directory and the pattern do not fit the search path.
bool buildDirectoryPath(HWND window, LPCSTR path, LPSTR buffer, int* topIndex) {
    *topIndex = 0;
    if (path == nullptr) {
        GetWindowText(window, buffer, SEARCH_PATH_SIZE);
        cutAfterLastBackslash(buffer);
        LRESULT top = SendMessage(listBoxOf(window), LB_GETTOPINDEX, 0, 0);
        *topIndex = top > 0 ? static_cast<int>(top) : 0;
    } else if (isParentName(path)) {
        // C:\DIR\*.* becomes C:\; a root's title stays in the root.
        GetWindowText(window, buffer, SEARCH_PATH_SIZE);
        LPSTR first = std::strchr(buffer, '\\');
        LPSTR last = std::strrchr(buffer, '\\');
        if (first != last) *last = '\0';
        cutAfterLastBackslash(buffer);
    } else {
        if (lstrlen(path) + 1 >= SEARCH_PATH_SIZE) return false;
        lstrcpy(buffer, path);
        int length = lstrlen(buffer);
        if (length == 0 || buffer[length - 1] != '\\') lstrcat(buffer, "\\");
    }
    return lstrlen(buffer) + lstrlen(appSettings.includePattern) < SEARCH_PATH_SIZE;
}

// The title names the directory and pattern before anything is read, so it does
// even when the directory cannot be read.
void setSearchPath(HWND window, ScanPath* scan) {
    AnsiUpper(scan->text);
    scan->directoryLength = lstrlen(scan->text);
    lstrcat(scan->text, appSettings.includePattern);
    SetWindowText(window, scan->text);
    AnsiToOem(scan->text, scan->text);

    int parentLength = scan->directoryLength - 1;
    for (int i = parentLength - 1; i >= 0; --i) {
        if (scan->text[i] == '\\') {
            parentLength = i;
            break;
        }
    }
    scan->parentLength = parentLength > 0 ? parentLength : 0;
}

// The full OEM path of an entry found in the directory.
LPCSTR entryPath(ScanPath* scan, LPCSTR name) {
    if (scan->directoryLength == 0) return scan->text;
    scan->text[scan->parentLength] = '\\';
    if (isParentName(name)) {
        scan->text[scan->parentLength] = '\0';
    } else {
        lstrcpy(scan->text + scan->directoryLength, name);
    }
    return scan->text;
}

// The record of an entry found at path. A directory's size is its tree's, marked as a lower
// bound when the tree could not be counted whole, or 0 without tree sizes.
DirEntry entryRecord(const DosFindData& found, WORD attributes, LPCSTR path) {
    DirEntry record{attributes, 1, found.size, found.date, found.time, 0};
    if ((found.attrib & DOS_ATTR_DIRECTORY) == 0) return record;
    record.size = 0;
    if ((appSettings.viewFlags & VIEW_ONLY_FILE_SIZES) != 0) return record;
    TreeSize tree = treeSize(path);
    record.size = tree.bytes;
    if (!tree.complete) record.attributes |= ATTR_SIZE_LOWER_BOUND;
    return record;
}

// The bytes of a listing, and whether they are a lower bound.
struct ListTotal {
    std::uint64_t bytes;
    bool lowerBound;
};

enum class Appended { Skipped, Listed, DidNotFit };

// The found entry, when it passes the filter and is not in the trash.
Appended appendFound(ScanPath* scan, EntryAppend* append, const DosFindData& found,
                     ListTotal* total) {
    WORD attributes = entryAttributes(found.name, found.attrib, appSettings.programExtensions);
    if (!includedByFilter(attributes, appSettings.includeTypeMask, appSettings.includeAttrMask)) {
        return Appended::Skipped;
    }
    LPCSTR path = entryPath(scan, found.name);
    bool parent = isParentName(found.name);
    // The parent-directory entry is the way up, not the parent itself: it stays listed
    // while the parent waits in the trash.
    if (!parent && isInTrash(hwndTrash, path)) return Appended::Skipped;

    DirEntry record = entryRecord(found, attributes, path);
    char name[sizeof found.name];
    OemToAnsi(found.name, name);
    if (!appendEntry(append, record, name, parent ? PARENT_DIR_SUFFIX : nullptr)) {
        return Appended::DidNotFit;
    }
    // The parent's tree is not part of this directory.
    if (!parent) addEntrySize(record, &total->bytes, &total->lowerBound);
    return Appended::Listed;
}

// The way up from a directory below a root that could not be read, as its search would have
// given it: the parent's date, the parent's tree for its size.
Appended appendWayUp(ScanPath* scan, EntryAppend* append, ListTotal* total) {
    if (scan->directoryLength <= 3) return Appended::Skipped; // "C:\" is a root
    DosFindData found{};
    lstrcpy(found.name, "..");
    found.attrib = DOS_ATTR_DIRECTORY;
    DosFileStatus status;
    if (DosGetFileStatus(entryPath(scan, found.name), &status)) {
        found.date = status.date;
        found.time = status.time;
    }
    return appendFound(scan, append, found, total);
}

// Every entry that passes the filter and is not in the trash, in the order the directory
// gives them; *searchError is 0 when the search came to its end, else the DOS error that
// stopped it, and the way up is listed all the same. FALSE when the tables cannot take
// another entry.
BOOL readEntries(ScanPath* scan, EntryAppend* append, ListTotal* total, int* searchError) {
    DosFindData found{};
    int answer = DosFindFirst(scan->text, SEARCH_ATTRIBUTES, &found);
    for (; answer == 0; answer = DosFindNext(&found)) {
        if (isCurrentName(found.name)) continue;
        if (appendFound(scan, append, found, total) == Appended::DidNotFit) {
            DosFindClose(&found);
            return FALSE;
        }
    }
    *searchError = answer == DOS_ERROR_NO_MORE_FILES ? 0 : answer;
    if (*searchError == 0 || append->count != 0) return TRUE;
    return appendWayUp(scan, append, total) != Appended::DidNotFit;
}

// The columns fit every entry's name and size as drawn, in the list box's font.
ColumnWidths measureColumns(HWND listBox, const EntryAppend& append) {
    ColumnWidths widths = leastColumnWidths();
    HDC dc = GetDC(listBox);
    for (DWORD i = 0; i < append.count; ++i) {
        DirEntry entry;
        std::memcpy(&entry, append.table + i, sizeof entry);
        LPCSTR name = namePoolBase + entry.nameOffset;
        widenColumn(&widths.name, GetTextExtent(dc, name, lstrlen(name)));
        LPCSTR size = entrySizeText(entry);
        widenColumn(&widths.size, GetTextExtent(dc, size, lstrlen(size)));
    }
    ReleaseDC(listBox, dc);
    return widths;
}

// The summary of the scan for the header line and the drawing. FALSE when the header
// cannot be locked.
BOOL writeHeader(HWND window, DWORD count, const ListTotal& total, const ColumnWidths& widths,
                 NotListed notListed) {
    HLOCAL block = listHeaderOf(window);
    auto* header = static_cast<ListHeader*>(LocalLock(block));
    if (header == nullptr) return FALSE;
    header->count = count;
    header->totalBytes = total.bytes;
    header->totalIsLowerBound = total.lowerBound;
    writeColumns(header, widths);
    header->notListed = notListed;
    LocalUnlock(block);
    return TRUE;
}

// "Unable to list C:\BIG.  Not enough memory", naming the directory as the title does. The
// text is built on the stack: the local heap may be what ran out.
void showCannotList(HWND window, LPCSTR reason) {
    char directory[SEARCH_PATH_SIZE];
    GetWindowText(window, directory, SEARCH_PATH_SIZE);
    cutAfterLastBackslash(directory);
    int length = lstrlen(directory);
    // C:\BIG\ names C:\BIG; a root keeps its backslash.
    if (length > 3 && directory[length - 1] == '\\') directory[length - 1] = '\0';
    char text[SEARCH_PATH_SIZE + 48];
    wsprintf(text, "Unable to list %s.  %s", directory, reason);
    MessageBox(hwndFrame, text, "Tralo", MB_SYSTEMMODAL | MB_ICONHAND);
}

enum class Rebuilt { Done, Failed, EntriesDidNotFit };

// Reads, sorts and measures the entries into the window's blocks; the failure is shown. Once
// the tables are locked the list box is emptied, its redrawing off.
Rebuilt rebuildTables(HWND window, ScanPath* scan, DWORD* count, int* searchError) {
    HWND listBox = listBoxOf(window);
    EntryAppend append;
    if (!beginAppend(&append, entryTableOf(window), namePoolOf(window))) {
        showCannotLock();
        return Rebuilt::Failed;
    }
    SendMessage(listBox, WM_SETREDRAW, FALSE, 0);
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);

    ListTotal total{0, false};
    if (!readEntries(scan, &append, &total, searchError)) {
        endAppend(&append);
        showCannotList(window, "Not enough memory");
        return Rebuilt::EntriesDidNotFit;
    }
    sortEntries(append.table, append.count, namePoolBase);
    ColumnWidths widths = measureColumns(listBox, append);
    endAppend(&append);
    SendMessage(listBox, LB_SETCOLUMNWIDTH, itemWidth(widths, appSettings.viewFlags), 0);

    if (!writeHeader(window, append.count, total, widths,
                     *searchError != 0 ? NOT_LISTED_UNREADABLE : LISTED)) {
        showCannotLock();
        return Rebuilt::Failed;
    }
    *count = append.count;
    return Rebuilt::Done;
}

// After a failed scan the window lists nothing under its new title, and its header says so
// rather than keeping the counts and selection of what it showed before; when the entries did
// not fit in memory, it says the directory was not listed, so that the empty list does not
// pass for an empty directory.
void showNothingListed(HWND window, bool entriesDidNotFit) {
    SendMessage(listBoxOf(window), LB_RESETCONTENT, 0, 0);
    HLOCAL block = listHeaderOf(window);
    auto* header = static_cast<ListHeader*>(LocalLock(block));
    if (header == nullptr) return;
    header->count = 0;
    header->totalBytes = 0;
    header->selectedCount = 0;
    header->selectedBytes = 0;
    header->notListed = entriesDidNotFit ? NOT_LISTED_NO_MEMORY : LISTED;
    LocalUnlock(block);
}

// One item per entry, whose data is the owner window; the list takes room for all at once.
void refillListBox(HWND window, DWORD count, int topIndex) {
    HWND listBox = listBoxOf(window);
    SendMessage(listBox, LB_INITSTORAGE, count, 0);
    for (DWORD i = 0; i < count; ++i) {
        SendMessage(listBox, LB_INSERTSTRING, i, static_cast<LPARAM>(window));
    }
    SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(topIndex), 0);
}

// Why a directory could not be read, from the error its search ended with.
LPCSTR unreadableReason(int dosError) {
    switch (dosError) {
    case DOS_ERROR_ACCESS_DENIED:
        return "Access denied";
    case DOS_ERROR_FILE_NOT_FOUND:
    case DOS_ERROR_PATH_NOT_FOUND:
        return "Path not found";
    case DOS_ERROR_NOT_READY:
        return "Drive not ready";
    case DOS_ERROR_TOO_MANY_OPEN_FILES:
        return "Too many open files";
    default:
        return "It cannot be read";
    }
}

int scanDirectory(HWND window, LPCSTR path, LPSTR buffer) {
    int topIndex = 0;
    if (!buildDirectoryPath(window, path, buffer, &topIndex)) return 0;
    ScanPath scan{buffer, 0, 0};
    setSearchPath(window, &scan);

    DWORD count = 0;
    int searchError = 0;
    Rebuilt rebuilt = rebuildTables(window, &scan, &count, &searchError);
    if (rebuilt == Rebuilt::Done) {
        refillListBox(window, count, topIndex);
    } else {
        showNothingListed(window, rebuilt == Rebuilt::EntriesDidNotFit);
    }
    // After a failure too: the emptied list shows at once rather than at the next refresh.
    SendMessage(listBoxOf(window), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
    // The user who went there hears why it shows nothing; a refresh's header says so.
    if (searchError != 0 && path != nullptr) showCannotList(window, unreadableReason(searchError));
    return rebuilt == Rebuilt::Done ? 1 : 0;
}

} // namespace

int refreshDirectoryWindow(HWND window, LPCSTR path) {
    LocalBuffer buffer;
    if (!allocateLocalBuffer(&buffer, SCAN_BUFFER_SIZE, showCannotRedisplay)) return 0;
    int result = scanDirectory(window, path, buffer.text);
    freeLocalBuffer(&buffer);
    return result;
}

#include "dirwin/directory_window.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/local_buffer.h"
#include "base/memory_messages.h"
#include "dirwin/list_refresh.h"
#include "dirwin/list_window.h"
#include "fileops/dos_paths.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/program.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>

namespace {

constexpr DWORD DIR_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN |
                                 LBS_EXTENDEDSEL;
constexpr int PATH_BUFFER_SIZE = 260;
// A path from the root gets the drive and colon in front of it.
constexpr int LONGEST_OPENED_PATH = PATH_BUFFER_SIZE - 3;
// A stored name: 12 characters, or the parent-directory entry's ".." and "  (Parent Dir)".
constexpr int STORED_NAME_SIZE = 32;
constexpr LPCSTR CAPTION_PREFIX = "Tralo - ";

// --- Messages ----------------------------------------------------------------------------------

void showNoDirectory() {
    MessageBox(hwndFrame, "Unable to create Window.  No directory", "Tralo", MB_ICONEXCLAMATION);
}
void showNoBuffer() {
    MessageBox(hwndFrame, "Unable to create Window.  Not enough local heap", nullptr,
               MB_SYSTEMMODAL | MB_ICONHAND);
}
void showNoCurrentDirectory() {
    MessageBox(hwndFrame, "Unable to retrieve current directory", "Tralo", MB_ICONEXCLAMATION);
}

// --- Opening -----------------------------------------------------------------------------------

// A letter's DOS drive number, 1 for A or a; 0 for anything else.
UINT driveNumber(char letter) {
    if (letter >= 'A' && letter <= 'Z') return static_cast<UINT>(letter - 'A' + 1);
    if (letter >= 'a' && letter <= 'z') return static_cast<UINT>(letter - 'a' + 1);
    return 0;
}

// Makes the path in the buffer a full one: a bare drive becomes its current directory, a
// path from the root gets the current drive in front. FALSE when the drive's current
// directory cannot be had.
BOOL completePath(LPSTR buffer) {
    if (isBareDrive(buffer)) {
        UINT drive = driveNumber(buffer[0]);
        return drive != 0 && DosGetCurrentDirectory(drive, buffer, PATH_BUFFER_SIZE);
    }
    if (buffer[0] == '\\') {
        std::memmove(buffer + 2, buffer, static_cast<std::size_t>(lstrlen(buffer)) + 1);
        buffer[0] = static_cast<char>('A' + DosGetCurrentDrive() - 1);
        buffer[1] = ':';
    }
    return TRUE;
}

// The window is listed by its own creation; the MDI client stays still meanwhile and is
// painted whole once the window is there.
void createDirChild(LPCSTR title) {
    SendMessage(hwndMDIClient, WM_SETREDRAW, FALSE, 0);
    MDICREATESTRUCT creation{DIR_WINDOW_CLASS,
                             title,
                             instanceHandle,
                             CW_USEDEFAULT,
                             CW_USEDEFAULT,
                             2 * (16 * charWidth + bitmapWidth),
                             CW_USEDEFAULT,
                             0,
                             0};
    auto window = static_cast<HWND>(
        SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&creation)));
    SendMessage(hwndMDIClient, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwndMDIClient, nullptr, TRUE);
    if (window != 0) InvalidateRect(window, nullptr, TRUE);
}

// --- The window's own work ---------------------------------------------------------------------

void createDirWindow(HWND window, const CREATESTRUCT& creation) {
    HWND listBox = createListBox(window, DIR_LIST_STYLE);
    if (!allocateListBlocks(window, NAME_POOL_SIZE)) {
        showOutOfLocalHeapForWindow();
        return;
    }
    refreshList(window, creation.lpszName);
    SetFocus(listBox);
}

// The totals, or in their place why the directory was not listed: the way up listed alone
// is no entry of the directory.
void drawHeaderTotals(HDC dc, const ListHeader& header) {
    if (header.notListed == LISTED) {
        drawListTotals(dc, header, "No Files selected");
        return;
    }
    ListHeader shown = header;
    shown.count = 0;
    drawListTotals(dc, shown,
                   header.notListed == NOT_LISTED_NO_MEMORY ? "Not listed: not enough memory"
                                                            : "Not listed: cannot be read");
}

void paintHeaderLine(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HLOCAL block = listHeaderOf(window);
    auto* header = block != 0 ? static_cast<const ListHeader*>(LocalLock(block)) : nullptr;
    if (header != nullptr) {
        drawHeaderTotals(dc, *header);
        LocalUnlock(block);
        drawHeaderRule(dc, window);
    }
    EndPaint(window, &paint);
}

// The lowest selected item's entry: its attributes and its stored name. FALSE when nothing
// is selected or the tables cannot be locked.
BOOL readLowestSelected(HWND window, WORD* attributes, LPSTR name) {
    int index = 0;
    if (SendMessage(listBoxOf(window), LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&index)) != 1)
        return FALSE;
    HLOCAL tableBlock = entryTableOf(window);
    HLOCAL poolBlock = namePoolOf(window);
    auto* table = static_cast<const DirEntry*>(LocalLock(tableBlock));
    auto* pool = static_cast<const char*>(LocalLock(poolBlock));
    bool found = table != nullptr && pool != nullptr &&
                 (static_cast<std::size_t>(index) + 1) * sizeof(DirEntry) <= LocalSize(tableBlock);
    if (found) {
        DirEntry entry;
        std::memcpy(&entry, table + index, sizeof entry);
        *attributes = entry.attributes;
        const char* stored = pool + entry.nameOffset;
        std::size_t length = strnlen(stored, STORED_NAME_SIZE - 1);
        std::memcpy(name, stored, length);
        name[length] = '\0';
    }
    if (table != nullptr) LocalUnlock(tableBlock);
    if (pool != nullptr) LocalUnlock(poolBlock);
    return found ? TRUE : FALSE;
}

// The window's directory (its title up to its last backslash) followed by the name. FALSE
// when that does not fit the path buffer.
BOOL formEntryPath(HWND window, LPCSTR name, LPSTR path) {
    GetWindowText(window, path, PATH_BUFFER_SIZE);
    LPSTR last = std::strrchr(path, '\\');
    if (last == nullptr || (last + 1 - path) + lstrlen(name) >= PATH_BUFFER_SIZE) return FALSE;
    lstrcpy(last + 1, name);
    return TRUE;
}

// What a WinExec answer below 32 means.
LPCSTR startFailureReason(UINT answer) {
    switch (answer) {
    case 0:
        return "Out of memory";
    case 2:
        return "File not found";
    case 3:
        return "Path not found";
    case 11:
        return "It is not a program this system can run";
    default:
        return "It could not be started";
    }
}

// Starts the program at the path (in the Windows character set); one that does not start is
// reported, naming it and why.
void runProgram(LPCSTR path) {
    // DOS takes the path in its own character set.
    char oemPath[PATH_BUFFER_SIZE];
    AnsiToOem(path, oemPath);
    const UINT answer = WinExec(oemPath, SW_SHOWNORMAL);
    if (answer >= 32) return;
    char text[PATH_BUFFER_SIZE + 64];
    wsprintf(text, "Unable to start %s.  %s", path, startFailureReason(answer));
    MessageBox(hwndFrame, text, "Tralo", MB_ICONEXCLAMATION);
}

// A double click or Enter: the window moves into a directory, or a program starts. A
// directory named like a program is opened all the same; a plain file does nothing.
void openOrRun(HWND window) {
    WORD attributes = 0;
    char name[STORED_NAME_SIZE];
    if (!readLowestSelected(window, &attributes, name)) return;
    char path[PATH_BUFFER_SIZE];
    if ((attributes & DOS_ATTR_DIRECTORY) != 0) {
        if (isParentName(name)) {
            refreshList(window, name);
        } else if (formEntryPath(window, name, path)) {
            refreshList(window, path);
        }
    } else if ((attributes & ATTR_EXECUTABLE) != 0 && formEntryPath(window, name, path)) {
        runProgram(path);
    }
}

} // namespace

void openDirWindow(LPCSTR path) {
    // No directory has a longer path than the buffer takes.
    if (path == nullptr || lstrlen(path) > LONGEST_OPENED_PATH) {
        showNoDirectory();
        return;
    }
    LocalBuffer fullPath;
    if (!allocateLocalBuffer(&fullPath, PATH_BUFFER_SIZE, showNoBuffer)) return;
    LPSTR buffer = fullPath.text;
    HCURSOR previousCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    lstrcpy(buffer, path);
    if (!completePath(buffer)) {
        SetCursor(previousCursor);
        showNoCurrentDirectory();
    } else {
        // Titles are in the Windows character set, and upper case as DOS names are.
        OemToAnsi(buffer, buffer);
        AnsiUpper(buffer);
        createDirChild(buffer);
        SetCursor(previousCursor);
    }
    freeLocalBuffer(&fullPath);
}

LRESULT DIRWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createDirWindow(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_DESTROY:
        freeListBlocks(hwnd);
        return 0;
    case WM_SIZE:
        if (wParam != SIZEICONIC) placeListBox(hwnd);
        break; // the MDI places the icon and keeps the maximized child in step
    case WM_SETFOCUS:
        SetFocus(listBoxOf(hwnd));
        break; // the MDI activates the window that got the focus
    case WM_PAINT:
        paintHeaderLine(hwnd);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        if (!confirmCloseDirWindow(hwnd)) return 0;
        break; // the MDI closes the child, or answers that it may close
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return ownerDrawItem(message, lParam);
    case WM_COMMAND:
        if (wParam != LIST_BOX_ID) break;
        if (HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
            updateSelectionTotals(hwnd);
        } else if (HIWORD(static_cast<DWORD>(lParam)) == LBN_DBLCLK) {
            openOrRun(hwnd);
        }
        return 0;
    case WM_MDIACTIVATE:
        trackActivation(hwnd, wParam != 0);
        return 0;
    default:
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

BOOL confirmCloseDirWindow(HWND window) {
    if (SendMessage(listBoxOf(window), LB_GETSELCOUNT, 0, 0) <= 0 || appSettings.confirmExits == 0)
        return TRUE;
    int titleLength = GetWindowTextLength(window);
    int prefixLength = lstrlen(CAPTION_PREFIX);
    LocalBuffer caption;
    if (!allocateLocalBuffer(&caption, static_cast<UINT>(prefixLength + titleLength + 1),
                             showOutOfLocalHeap)) {
        return TRUE;
    }
    lstrcpy(caption.text, CAPTION_PREFIX);
    GetWindowText(window, caption.text + prefixLength, titleLength + 1);
    int answer = MessageBox(window, "Do you want to exit, while items have been selected?",
                            caption.text, MB_ICONQUESTION | MB_YESNO);
    freeLocalBuffer(&caption);
    // Only No keeps the window.
    return answer == IDNO ? FALSE : TRUE;
}

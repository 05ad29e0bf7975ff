#include "trash/free_space_window.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "base/memory_messages.h"
#include "dirwin/list_refresh.h"

#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/menu.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>

namespace {

constexpr int TEXT_LEFT = 4;
// The client area: twenty characters and a picture's width across.
constexpr int WIDTH_IN_CHARACTERS = 20;
// "Z: " and the longest number text.
constexpr int LINE_SIZE = 3 + NUMBER_TEXT_SIZE;
// What an MDI child's frame offers for sizing, which this window's system menu does not.
constexpr DWORD SIZING_STYLES = WS_THICKFRAME | WS_MAXIMIZEBOX;
// The frame it keeps: a caption with a thin border.
constexpr DWORD FIXED_FRAME_STYLE = WS_CAPTION;

bool endsTable(const FreeSpaceRecord& record) {
    return record.driveLetter < 'A' || record.driveLetter > 'Z';
}

HLOCAL tableOf(HWND window) {
    return GetWindowWord(window, GWW_FREE_SPACE_TABLE);
}

void checkMenuItem(UINT check) {
    CheckMenuItem(GetMenu(hwndFrame), CMD_DISK_FREE_SPACE, MF_BYCOMMAND | check);
}

// A drive DOS cannot count (no such drive, no disk in it) keeps the bytes it last had.
void queryDrive(FreeSpaceRecord& record, UINT dosDrive) {
    DosDiskSpace space{};
    if (!DosGetDiskFreeSpace(dosDrive, &space)) {
        record.missing = 1;
        return;
    }
    record.missing = 0;
    // 64 bits: today's disks have far more than 4 GB free.
    record.freeBytes = space.availableClusters * space.sectorsPerCluster * space.bytesPerSector;
}

void queryEveryDrive(FreeSpaceRecord* records) {
    int next = 0;
    for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
        if (driveButtons[drive] == 0) continue;
        records[next].driveLetter = static_cast<char>('A' + drive);
        queryDrive(records[next], static_cast<UINT>(drive + 1));
        ++next;
    }
    records[next].driveLetter = ' ';
}

void queryDriveOfPath(FreeSpaceRecord* records, char letter) {
    for (FreeSpaceRecord* record = records; !endsTable(*record); ++record) {
        if (record->driveLetter == letter) {
            queryDrive(*record, static_cast<UINT>(letter - 'A' + 1));
        }
    }
}

// --- The window procedure ----------------------------------------------------------------------

// The window has its size from its lines: its border does not size it and it has no maximize
// box, as its system menu has neither Size nor Maximize. Taken away before the MDI shows it,
// so that it never takes over from a maximized window either.
void fixFrame(HWND hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~SIZING_STYLES));
}

void createTable(HWND hwnd) {
    // Zeroed, the table is empty until the first refresh fills it.
    const HLOCAL table = LocalAlloc(LHND, FREE_SPACE_RECORDS * sizeof(FreeSpaceRecord));
    if (table == 0) {
        showOutOfLocalHeapForWindow();
        return;
    }
    SetWindowWord(hwnd, GWW_FREE_SPACE_TABLE, table);
    appSettings.diskFreeShown = 1;
    checkMenuItem(MF_CHECKED);
}

void destroyTable(HWND hwnd) {
    hwndFree = 0;
    LocalFree(tableOf(hwnd));
    appSettings.diskFreeShown = 0;
    checkMenuItem(MF_UNCHECKED);
}

void drawLine(HDC dc, int y, const FreeSpaceRecord& record) {
    char line[LINE_SIZE];
    const int length =
        wsprintf(line, "%c: %s", record.driveLetter,
                 record.missing != 0 ? "Disk missing" : formatNumber(record.freeBytes));
    TextOut(dc, TEXT_LEFT, y, line, length);
}

// One line for each drive of the bar, and never past the table's last record: the bar may
// have been laid out again with more drives since the last full refresh.
void drawLines(HWND hwnd, HDC dc) {
    const HLOCAL table = tableOf(hwnd);
    if (table == 0) return; // the user was told when the window was made
    const auto* records = static_cast<const FreeSpaceRecord*>(LocalLock(table));
    if (records == nullptr) {
        showCannotLockForPainting();
        return;
    }
    int y = 0;
    for (int line = 0; line < driveCount && !endsTable(records[line]); ++line) {
        drawLine(dc, y, records[line]);
        y += lineHeight;
    }
    LocalUnlock(table);
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    drawLines(hwnd, dc);
    EndPaint(hwnd, &paint);
}

// The window has no list: it stands for the active list itself, so that the refresh commands
// reach it.
void noteActivation(HWND hwnd, BOOL activated) {
    noteActiveChild(activated ? hwnd : 0, activated ? hwnd : 0);
}

void removeSizingCommands(HWND window) {
    const HMENU systemMenu = GetSystemMenu(window, FALSE);
    DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
}

} // namespace

LRESULT FREEWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        fixFrame(hwnd);
        createTable(hwnd);
        return 0;
    case WM_DESTROY:
        destroyTable(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_COMMAND:
        return 0;
    case WM_MDIACTIVATE:
        noteActivation(hwnd, wParam != 0);
        return 0;
    case WM_REFRESH_LIST:
        return refreshFreeSpace(hwnd, reinterpret_cast<LPCSTR>(lParam));
    default:
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

HWND createFreeSpaceWindow() {
    const HCURSOR keptCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    SendMessage(hwndMDIClient, WM_SETREDRAW, FALSE, 0);

    // The whole window around the lines, so that its client area holds every line and one
    // more whatever the caption's height.
    RECT frame{0, 0, WIDTH_IN_CHARACTERS * charWidth + bitmapWidth, (driveCount + 1) * lineHeight};
    AdjustWindowRect(&frame, FIXED_FRAME_STYLE, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT client;
    GetClientRect(hwndMDIClient, &client);

    MDICREATESTRUCT create{FREE_WINDOW_CLASS,
                           "Disk Free Space",
                           instanceHandle,
                           client.right - width,
                           0,
                           width,
                           height,
                           0,
                           0};
    hwndFree = static_cast<HWND>(
        SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    SetCursor(keptCursor);
    removeSizingCommands(hwndFree);

    SendMessage(hwndMDIClient, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwndMDIClient, nullptr, TRUE);
    InvalidateRect(hwndFree, nullptr, TRUE);
    SetCursor(keptCursor);
    return hwndFree;
}

void restoreFreeSpaceWindow(bool shown) {
    if (shown) refreshList(createFreeSpaceWindow(), nullptr);
    appSettings.diskFreeShown = shown ? 1 : 0;
}

int refreshFreeSpace(HWND window, LPCSTR path) {
    const HLOCAL table = tableOf(window);
    if (table == 0) return 0;
    auto* records = static_cast<FreeSpaceRecord*>(LocalLock(table));
    if (records == nullptr) {
        showCannotLock();
        return 0;
    }
    if (path == nullptr) {
        queryEveryDrive(records);
    } else {
        queryDriveOfPath(records, path[0]);
    }
    LocalUnlock(table);
    InvalidateRect(window, nullptr, TRUE);
    return 1;
}

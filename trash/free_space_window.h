// The Disk Free Space window (class TraloFreeClass): an MDI child with one line per drive of
// the drive bar, its letter and free bytes, or "Disk missing" when they cannot be read.
// hwndFree is the window while it exists, and appSettings.diskFreeShown is 1 meanwhile.
#pragma once

#include <platform/types.h>

#include <cstdint>

// One drive's line. A record whose letter is no drive letter (a blank) ends the table.
struct FreeSpaceRecord {
    char driveLetter;        // upper case
    BYTE missing;            // 1 when the last query failed
    std::uint64_t freeBytes; // of the last query that succeeded
};

constexpr LPCSTR FREE_WINDOW_CLASS = "TraloFreeClass";

// Room for every drive letter and the end record.
constexpr int FREE_SPACE_RECORDS = 26 + 1;
// Window word 0 holds the moveable block of the table.
constexpr int GWW_FREE_SPACE_TABLE = 0;
constexpr int FREE_WINDOW_EXTRA = 2;

LRESULT FREEWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the window in the top-right corner of the MDI client, sized for driveCount lines and
// one more, without Size and Maximize in its system menu; answers it (hwndFree). Its table
// is empty until the caller refreshes it (refreshList without a path).
HWND createFreeSpaceWindow();

// The DiskFreeSpace choice of the settings file, at start-up. Shown: the window is made and
// filled at once, and diskFreeShown is 1 even when it could not be made, so that the choice is
// saved again. Not shown: diskFreeShown is 0.
void restoreFreeSpaceWindow(bool shown);

// The window's answer to refreshList (WM_REFRESH_LIST). path nullptr: every drive of the
// drive bar is queried and the
// table rebuilt; otherwise only the records whose letter is the path's first character are
// queried again. 1 when done; 0 when the table cannot be locked.
int refreshFreeSpace(HWND window, LPCSTR path);

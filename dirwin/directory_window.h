// A directory window (class TraloDirClass): an MDI child that shows one directory, with a
// header line of its totals above an owner-drawn list of its entries in columns. A double
// click (or Enter) on a directory moves the window there; on a program it starts it.
#pragma once

#include <platform/types.h>

constexpr LPCSTR DIR_WINDOW_CLASS = "TraloDirClass";

// Opens a directory window and lists it. path: a full directory path, a drive and colon
// alone ("C:", "c:": that drive's current directory) or a path from the root of the current
// drive ("\TMP"); in the OEM character set. A directory that does not exist opens with an
// empty listing. Every failure is shown to the user, and then no window opens.
void openDirWindow(LPCSTR path);

LRESULT DIRWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Before a directory window closes (WM_CLOSE, WM_QUERYENDSESSION): with items selected and
// confirmExits on, the user is asked whether to close it all the same. FALSE keeps the
// window open.
BOOL confirmCloseDirWindow(HWND window);

// The trash window (class TraloRmClass, title "Trash"): the one MDI child that shows the
// trash list. It is created minimized and normally stays an icon, which it draws itself: the
// empty waste basket "Rm" while nothing is in the trash, the full one "RmF" while it holds
// entries. It opens only while it holds entries, and then shows a header strip with their
// totals above a one-column list of their full paths. It lives until the program ends; the
// user is given no command to close it.
#pragma once

#include <platform/types.h>

constexpr LPCSTR TRASH_WINDOW_CLASS = "TraloRmClass";

// Creates the trash window minimized in the bottom-left corner of the MDI client, without
// Close in its system menu, and keeps it in hwndTrash. Once, at start-up.
HWND createTrashWindow();

LRESULT RMWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

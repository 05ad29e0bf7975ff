// Changes of a window's place, size, z-order, visibility and minimized or maximized state,
// with the repainting they cause and the WM_MOVE and WM_SIZE they send.
#pragma once

#include "user/windows/window_table.h"

// The window's limits as it answers WM_GETMINMAXINFO: maximized size and place, and the sizes
// the user may give it.
MINMAXINFO minMaxInfo(HWND hwnd);
// Shows or hides it without activation; repaints what changes.
void setVisible(HWND hwnd, bool visible);
// WM_SIZE and WM_MOVE for the window's present place (after creation).
void announcePlacement(HWND hwnd);

// Update regions: what each window must paint again, and the order in which it is asked to.
#pragma once

#include "user/painting/visible_region.h"
#include "user/windows/window_table.h"

// Adds a region (client coordinates) to the window's update region. A window without
// WS_CLIPCHILDREN passes the parts over its children on to them, as it paints over them.
void invalidateClient(Window& window, gdi::Region area, bool erase);
// The window and everything below it paint again, frames too, with their backgrounds erased.
void invalidateEverything(HWND hwnd);
// Every window that shows a pixel of the area (screen coordinates) paints it again: the
// uncovered parts after a window moved, shrank or went away.
void exposeScreenArea(const gdi::Region& area);
// The next window that waits for WM_PAINT, among filter and the windows below it (0: any),
// parents before children and back before front. Frames that wait are painted on the way
// (WM_NCPAINT), and so is the screen's own background. 0 when none waits.
HWND nextWindowToPaint(HWND filter);
// A device context on what is visible of one part of the window (client area or whole window)
// inside rect, given in that part's coordinates: for drawing a piece that must not spill over
// its neighbours. Released with ReleaseDC.
HDC dcClippedTo(const Window& window, WindowPart part, const RECT& rect);

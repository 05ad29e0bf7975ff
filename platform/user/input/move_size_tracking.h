// Moving and sizing a window (SC_MOVE, SC_SIZE): an outline shows where the window will go,
// within its parent's client area, until the mouse button goes up or Enter is pressed; then
// the window moves there. Escape leaves it where it was. A size stays within the limits the
// window answers to WM_GETMINMAXINFO. Started from the mouse (the command's low four bits
// name the part pressed: HTCAPTION to move, the border to size) the outline follows the mouse;
// from the keys (low bits 0) the arrows move it, or its bottom-right corner.
#pragma once

#include <platform/user.h>

// The non-client hook of window tracking; point is where the mouse was pressed, on the screen.
void trackMoveOrSize(HWND hwnd, WPARAM command, POINT point);

// The edges a command moves: all four to move the window, else those of the border.
constexpr int EDGE_LEFT = 1;
constexpr int EDGE_RIGHT = 2;
constexpr int EDGE_TOP = 4;
constexpr int EDGE_BOTTOM = 8;
int edgesOfCommand(WPARAM command);
// The start rectangle with its edges moved by offset, the size kept within the limits by
// the edges that move.
RECT trackedRect(const RECT& start, POINT offset, int edges, const MINMAXINFO& limits);

// The tree of windows: parents, children in z-order (front first), owners.
#pragma once

#include "user/windows/window_table.h"

bool isDescendant(HWND ancestor, HWND hwnd); // hwnd is ancestor or lies below it
// The window itself when top-level, else its ancestor that is; 0 for a stale handle.
HWND topLevelOf(HWND hwnd);
// Adds the window in front of its new parent's children, or behind them.
void linkToParent(Window& window, Window& parent, bool inFront);
void unlinkFromParent(Window& window);
// Puts the window among its siblings: at the front (HWND_TOP), at the back (HWND_BOTTOM) or
// just behind a sibling. false when insertAfter is no sibling of it.
bool placeInZOrder(Window& window, HWND insertAfter);
// Gives a window an owner: for a child window (an icon's title, owned by its icon) the
// platform's own business, since CreateWindow takes a child's parent in place of an owner.
// The owner's destruction takes the window with it.
void setOwner(Window& window, HWND owner);
// The window and everything below it, parents before children, front children first.
std::vector<HWND> subtreeOf(HWND hwnd);

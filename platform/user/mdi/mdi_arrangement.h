// Where an MDI client's open children go: cascaded, tiled, or, for a new child that leaves
// its place to the system, the next step of a cascade. Rectangles are in the client's
// coordinates.
#pragma once

#include <platform/mdi.h>

#include <cstddef>
#include <vector>

// Each window a caption and a frame further down and right than the one before; the last
// one is in front. The steps start again at the corner before the windows get smaller than
// half the area.
std::vector<RECT> cascadeRects(const RECT& area, std::size_t count);
// A grid that fills the area: as many rows (MDITILE_VERTICAL) or columns (MDITILE_HORIZONTAL)
// as the square root of the count, the last lines taking one window more when the count does
// not divide; the first window at the top-left.
std::vector<RECT> tileRects(const RECT& area, std::size_t count, WPARAM how);
// A new child's place: what it asked for, with CW_USEDEFAULT replaced (see mdi.h); placement
// counts the children placed by default before it.
RECT defaultChildRect(const RECT& area, const MDICREATESTRUCT& creation, int placement);

// WM_MDICASCADE and WM_MDITILE: a maximized child is restored first; icons stay where they
// are and the rows they take are left free.
void cascadeChildren(HWND client);
void tileChildren(HWND client, WPARAM how);

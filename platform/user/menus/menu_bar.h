// The menu bar in a window's non-client area: its items laid out in rows, drawn, and found
// under the mouse.
#pragma once

#include "user/menus/menu_table.h"

#include <platform/user.h>

#include <vector>

// Each item's cell within the bar (the same coordinates as bar), row by row, from the left;
// an item that does not fit the rest of a row starts the next one.
std::vector<RECT> layOutMenuBar(const Menu& menu, const RECT& bar);
// The bar's cells on the screen; empty when the window shows no menu bar.
std::vector<RECT> menuBarCellsOnScreen(HWND hwnd);

// The non-client hooks: the bar's height at a width (kept until DrawMenuBar), and its drawing.
int menuBarHeight(HWND hwnd, HMENU menu, int width);
void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);

// Minimized MDI children: icons in slots along the bottom of the client, from the left, row
// above row, each with its title below it. An icon keeps its place when dragged; minimized
// again, a child goes back to where its icon was unless another icon stands there now.
#pragma once

#include <platform/user.h>

// A slot: an icon centred at the top, room for two lines of title below it.
int iconSlotWidth();
int iconSlotHeight();
// The icon's rectangle in the slot of that index, in the coordinates of an area (the client's).
RECT iconInSlot(const RECT& area, int slot);
// The height of the rows of slots the client's icons need; 0 when it has none.
int iconRowsHeight(HWND client);

// WM_SIZE of a child: minimized, it goes to its slot, gets its title, and its own children
// are kept out of sight (neither drawn nor found under the mouse); opened, all that is undone.
void childMinimized(HWND child);
void childOpened(HWND child);
// WM_MOVE of a child: an icon's title follows it, and the place is remembered.
void childMoved(HWND child);
// WM_MDIICONARRANGE: every icon into the next slot, in the order of the children.
void arrangeIcons(HWND client);
// The client's height changed by that much: the icons keep their distance to the bottom.
void keepIconsAtBottom(HWND client, int heightChange);

// A minimized child's WM_ERASEBKGND: the client's background and, when the class has an icon,
// that icon, which is then all the painting shows (the window paints its own otherwise).
void eraseIcon(HWND child, HDC hdc);

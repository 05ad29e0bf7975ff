// A popup menu on the screen: a temporary top-level window of the class "#32768" that shows
// one menu's items in a column, one of them perhaps selected. The tracking loop opens, selects
// and closes them; they never take the activation or the focus.
#pragma once

#include <platform/menu.h>

// Opens the popup without activating anything: below anchor (screen coordinates), or beside
// it for a submenu, moved or flipped to stay on the screen. 0 when the menu is stale.
HWND openPopupMenu(HMENU menu, HWND owner, const RECT& anchor, bool beside);
void closePopupMenu(HWND popup);

HMENU popupMenuOf(HWND popup);
// The selected item's position; -1 when none is.
int popupSelection(HWND popup);
void selectPopupItem(HWND popup, int position);
// The item under a screen point; -1 on a separator, the border or outside.
int popupItemAt(HWND popup, POINT screen);
// An item's cell on the screen.
RECT popupItemOnScreen(HWND popup, int position);

// Registers the popup window class among the system's.
void registerPopupMenuClass();

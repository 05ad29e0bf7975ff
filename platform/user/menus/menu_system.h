// The system menu: the commands of a window's system menu box, one copy per window.
#pragma once

#include <platform/menu.h>

#include <optional>

// The window's system menu, made when first asked for; 0 for a window without WS_SYSMENU.
HMENU systemMenuOf(HWND hwnd);
// Destroys the window's copy, if it has one: for a window going away (a destroy listener).
void discardSystemMenu(HWND hwnd);
// Grays the commands the window's present state does not allow (Restore of a window that is
// neither minimized nor maximized, Size of a minimized one...) and enables the others.
void updateSystemMenuStates(HWND hwnd, HMENU menu);
// Where the system menu drops from, on the screen: the system menu box of the caption, or
// the icon of a minimized window. nullopt for a window that shows neither.
std::optional<RECT> systemMenuAnchor(HWND hwnd);

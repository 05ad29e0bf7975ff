// Menu tracking: while the user works in a menu bar or a system menu, a modal loop takes every
// mouse and key message, opens and closes the popups, and ends with a command or without.
#pragma once

#include <platform/menu.h>

// The non-client hook for SC_MOUSEMENU (lParam the screen point pressed on the bar or the
// system menu box) and SC_KEYMENU (lParam 0 for Alt or F10 alone, ' ' or '-' for the system
// menu, which a maximized MDI child opens from its frame's bar, else the mnemonic of a bar
// item, which opens its popup).
void trackMenu(HWND hwnd, WPARAM command, LPARAM lParam);
// The item of the window's menu bar shown selected; -1 when the bar is not being tracked.
int selectedBarItem(HWND hwnd);

// The menu commands, accelerators and drive-button clicks, which reach the frame as
// WM_COMMAND, the menu's checks and grays, brought up to date when the menu opens, and the
// closing of every document window at once.
#pragma once

#include <platform/types.h>

// Carries out the command of that identifier (the notification code is not looked at). The
// commands that change a setting also move its check mark or gray; an unknown identifier does
// nothing.
void runCommand(HWND frame, WORD command);

// WM_INITMENU: checks and grays the items of the menu by the current settings, and enables
// or grays the window items by the active child. It never removes a check, never enables
// Reverse Sort or Empty Trash: the commands that change a value do that.
void updateMenuState(HMENU menu);

// Destroys every MDI child but the trash (directory windows and the Disk Free Space window)
// with the client's redrawing off, then repaints the client once. Asks nobody: the caller has
// asked queryCloseChildren first.
void closeAllChildren();

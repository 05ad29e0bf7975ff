// The menu commands, accelerators and drive-button clicks, which reach the frame as
// WM_COMMAND, and the menu's checks and grays, brought up to date when the menu opens.
#pragma once

#include <platform/types.h>

// Carries out the command of that identifier (the notification code is not looked at).
void runCommand(HWND frame, WORD command);

// WM_INITMENU: checks and grays the items of the frame's menu by the current settings.
void updateMenuState(HMENU menu);

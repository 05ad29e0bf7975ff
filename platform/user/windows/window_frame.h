// The platform's drawing of window frames: border, caption with title and boxes; the menu
// bar and scroll bars through their hooks.
#pragma once

#include <platform/user.h>

// WM_NCPAINT's default: draws every non-client part of the window.
void paintWindowFrame(HWND hwnd);

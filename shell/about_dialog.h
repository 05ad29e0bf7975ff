// The About box (template TraloAbout): the program's icon, name and version over an OK
// button.
#pragma once

#include <platform/types.h>

// The dialog procedure: OK, Escape and Close on the system menu end the box with 1.
LRESULT ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

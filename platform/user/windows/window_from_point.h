// Which window lies under a screen point.
#pragma once

#include <platform/user.h>

// The deepest visible window whose rectangle holds the point; children count only inside
// their parent's client area. A disabled child is not entered (its parent answers) and a
// window answering WM_NCHITTEST with HTTRANSPARENT lets the ones behind it answer. 0 when the
// point is on no window.
HWND windowForMouse(POINT point);

// The active window, the focus and the capture.
#pragma once

#include <platform/user.h>

// A window going away (or hiding) gives up the focus, the capture and the activation it or its
// children hold: the focus goes to its parent, the activation to its owner or the next visible
// top-level window.
void releaseFocusAndCaptureOf(HWND hwnd);
// Forgets all three (tests start again from nothing).
void resetFocusAndCapture();

// What of a window can be seen: its client area (or whole window) within every ancestor's
// client area, less the siblings in front of it (of each window on the way up that clips its
// siblings; top-level windows always do), less its children when it has WS_CLIPCHILDREN.
#pragma once

#include "user/windows/window_table.h"

// The window and every ancestor have WS_VISIBLE.
bool isShown(const Window& window);
// Shown, and none of them has its redrawing switched off.
bool isDrawable(const Window& window);

enum class WindowPart { Client, Whole };
// In screen coordinates; empty when the window is not drawable.
gdi::Region visibleRegion(const Window& window, WindowPart part);

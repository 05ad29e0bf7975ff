// The three kinds of coordinates: screen; window (relative to the parent's client origin, as
// a window's rect is kept); client (relative to the window's own client origin). Everything
// that turns one into another goes through these.
#pragma once

#include "user/windows/window_table.h"

// Where the window's top-left corner and its client origin lie on the screen.
POINT windowOrigin(const Window& window);
POINT clientOrigin(const Window& window);

RECT windowRectOnScreen(const Window& window);
RECT clientRectOnScreen(const Window& window);

// A rectangle or point moved by an origin, or back.
RECT offsetRect(const RECT& rect, POINT by);
POINT offsetPoint(POINT point, POINT by);
POINT backFrom(POINT point, POINT origin);

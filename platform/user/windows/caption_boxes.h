// The pictures of a caption's boxes, each drawn as a button face filling its rectangle. A
// maximized MDI child's system menu box and restore box show the same pictures in its frame's
// menu bar.
#pragma once

#include <platform/user.h>

// A bar across the middle, with the box's right edge a line.
void paintSystemMenuBox(HDC dc, const RECT& box);
// A minimize (pointing down) or maximize (pointing up) box, with its left edge a line; a
// maximized window's box shows both, for restore.
void paintSizeBox(HDC dc, const RECT& box, bool up, bool down);

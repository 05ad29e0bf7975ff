// Drawing shared by the controls: device contexts for one part of a control, outlines, the
// raised faces of buttons and scroll bar boxes, and arrows.
#pragma once

#include <platform/user.h>

// A device context on what is visible of the client area inside rect (client coordinates),
// for drawing one item or part outside WM_PAINT. Released with ReleaseDC.
HDC clientDCClippedTo(HWND hwnd, const RECT& rect);

void fillWithSystemColour(HDC hdc, const RECT& rect, int colourIndex);
// A line of one pixel just inside the rectangle's edge.
void drawOutline(HDC hdc, const RECT& rect, int colourIndex);
// The face of a button: filled with the button face colour, lit along its top and left edges
// and shaded along its bottom and right ones, depth pixels wide. Pressed, the face lies flat,
// with only a line of shadow along its top and left.
void drawButtonFace(HDC hdc, const RECT& rect, int depth, bool pressed);

enum class ArrowDirection { Up, Down, Left, Right };
// A solid triangle centred in the rectangle.
void drawArrow(HDC hdc, const RECT& rect, ArrowDirection direction, int colourIndex);

/*
 * Draws the caption boxes purely from filled rectangles in system colours, whose right and bottom
 * edges are exclusive.
 */
#include "user/windows/caption_boxes.h"

#include <platform/gdi.h>

namespace {

void fill(HDC dc, const RECT& rect, int colourIndex) {
    // FillRect takes a system colour as its index plus one, which keeps index 0 apart from a null
    // brush.
    FillRect(dc, &rect, static_cast<HBRUSH>(colourIndex + 1));
}

} // namespace

void paintSystemMenuBox(HDC dc, const RECT& box) {
    fill(dc, box, COLOR_BTNFACE);
    const int middle = (box.top + box.bottom) / 2;
    // Three rows high: a box {0,0,20,20} has its middle at 10 and its bar at {3,9,17,12}.
    const RECT bar{box.left + 3, middle - 1, box.right - 3, middle + 2};
    fill(dc, bar, COLOR_BTNTEXT);
    fill(dc, {box.right - 1, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
}

void paintSizeBox(HDC dc, const RECT& box, bool up, bool down) {
    fill(dc, box, COLOR_BTNFACE);
    fill(dc, {box.left, box.top, box.left + 1, box.bottom}, COLOR_WINDOWFRAME);
    const int centre = (box.left + box.right) / 2;
    const int height = 4;
    const int middle = (box.top + box.bottom) / 2;
    for (int row = 0; row < height; ++row) {
        if (up) {
            // Rows widen downwards, 1, 3, 5 and 7 pixels. With the middle at 10 the arrow fills
            // rows 7 to 10 alone, or 5 to 8 when the other arrow is below it.
            const int y = (down ? middle - 1 : middle + 1) - height + row;
            fill(dc, {centre - row, y, centre + row + 1, y + 1}, COLOR_BTNTEXT);
        }
        if (down) {
            // The mirror image, 7 pixels down to 1: rows 8 to 11 alone, or 11 to 14 with both,
            // which leaves rows 9 and 10 clear between the arrows.
            const int y = (up ? middle + 1 : middle - height / 2) + row;
            fill(dc, {centre - (height - 1 - row), y, centre + (height - row), y + 1},
                 COLOR_BTNTEXT);
        }
    }
}

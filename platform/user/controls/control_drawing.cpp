#include "user/controls/control_drawing.h"

#include "user/painting/painting.h"

#include <platform/gdi.h>

#include <algorithm>

HDC clientDCClippedTo(HWND hwnd, const RECT& rect) {
    const Window* window = findWindow(hwnd);
    return window != nullptr ? dcClippedTo(*window, WindowPart::Client, rect) : 0;
}

void fillWithSystemColour(HDC hdc, const RECT& rect, int colourIndex) {
    FillRect(hdc, &rect, static_cast<HBRUSH>(colourIndex + 1));
}

void drawOutline(HDC hdc, const RECT& r, int colourIndex) {
    fillWithSystemColour(hdc, {r.left, r.top, r.right, r.top + 1}, colourIndex);
    fillWithSystemColour(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, colourIndex);
    fillWithSystemColour(hdc, {r.left, r.top, r.left + 1, r.bottom}, colourIndex);
    fillWithSystemColour(hdc, {r.right - 1, r.top, r.right, r.bottom}, colourIndex);
}

void drawButtonFace(HDC hdc, const RECT& r, int depth, bool pressed) {
    fillWithSystemColour(hdc, r, COLOR_BTNFACE);
    if (pressed) {
        fillWithSystemColour(hdc, {r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
        fillWithSystemColour(hdc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
        return;
    }
    // The light comes from the top left; white is the highlight of the classic scheme.
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int ring = 0; ring < depth; ++ring) {
        const RECT inner{r.left + ring, r.top + ring, r.right - ring, r.bottom - ring};
        const RECT top{inner.left, inner.top, inner.right - 1, inner.top + 1};
        const RECT left{inner.left, inner.top, inner.left + 1, inner.bottom - 1};
        FillRect(hdc, &top, white);
        FillRect(hdc, &left, white);
        fillWithSystemColour(hdc, {inner.left, inner.bottom - 1, inner.right, inner.bottom},
                             COLOR_BTNSHADOW);
        fillWithSystemColour(hdc, {inner.right - 1, inner.top, inner.right, inner.bottom},
                             COLOR_BTNSHADOW);
    }
}

void drawArrow(HDC hdc, const RECT& r, ArrowDirection direction, int colourIndex) {
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    const int across = vertical ? r.right - r.left : r.bottom - r.top;
    const int along = vertical ? r.bottom - r.top : r.right - r.left;
    const int height = std::max(1, std::min(across / 3, along / 2));
    const int centreAcross = vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
    const int startAlong = (vertical ? r.top : r.left) + (along - height) / 2;
    const bool pointsBack = direction == ArrowDirection::Up || direction == ArrowDirection::Left;
    for (int step = 0; step < height; ++step) {
        // Row 0 is the tip: one pixel wide, each row two pixels wider than the last.
        const int offset = pointsBack ? step : height - 1 - step;
        const int line = startAlong + step;
        const RECT strip =
            vertical ? RECT{centreAcross - offset, line, centreAcross + offset + 1, line + 1}
                     : RECT{line, centreAcross - offset, line + 1, centreAcross + offset + 1};
        fillWithSystemColour(hdc, strip, colourIndex);
    }
}

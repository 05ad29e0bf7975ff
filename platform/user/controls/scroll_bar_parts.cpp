/*
 * Turns a bar's area and range into rectangles, finds the part under a point, reads a position
 * back from the thumb's place and paints the picture. Small helpers measure along the bar's axis,
 * so one piece of arithmetic serves both directions. layOutScrollBar makes the layout that the
 * other functions work on, and withThumbAt gives it a thumb. An empty thumb rectangle stands for a
 * bar with nothing to scroll, and hit testing, position and painting each look for it.
 */
#include "user/controls/scroll_bar_parts.h"

#include "user/controls/control_drawing.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

// Lengths along the bar's axis and across it.
int lengthOf(const RECT& r, bool vertical) {
    return vertical ? r.bottom - r.top : r.right - r.left;
}
int startOf(const RECT& r, bool vertical) {
    return vertical ? r.top : r.left;
}

// The part of the bar from start to end along its axis.
RECT span(const RECT& area, bool vertical, int start, int end) {
    return vertical ? RECT{area.left, start, area.right, end}
                    : RECT{start, area.top, end, area.bottom};
}

int thickness(const ScrollBarLayout& layout) {
    return layout.vertical ? layout.area.right - layout.area.left
                           : layout.area.bottom - layout.area.top;
}

// How far the start of the square thumb can move: a shaft 68 long on a bar 16 thick leaves 52. A
// negative result means the thumb does not fit.
int thumbTravel(const ScrollBarLayout& layout) {
    return lengthOf(layout.shaft, layout.vertical) - thickness(layout);
}

void paintArrowBox(HDC hdc, const RECT& box, ArrowDirection direction, bool pressed) {
    if (IsRectEmpty(&box)) return;
    drawOutline(hdc, box, COLOR_WINDOWFRAME);
    RECT face = box;
    InflateRect(&face, -1, -1);
    drawButtonFace(hdc, face, 1, pressed);
    // Moved only after the face is drawn, so just the arrow shifts by a pixel.
    if (pressed) OffsetRect(&face, 1, 1);
    drawArrow(hdc, face, direction, COLOR_BTNTEXT);
}

} // namespace

ScrollBarLayout layOutScrollBar(const RECT& area, bool vertical, const ScrollRange& range) {
    ScrollBarLayout layout;
    layout.vertical = vertical;
    layout.area = area;
    const int length = lengthOf(area, vertical);
    const int start = startOf(area, vertical);
    // On a short bar each box gets half the length, so the two never overlap: 20 long and 16 thick
    // gives boxes of 10 and an empty shaft.
    const int arrow = std::min(thickness(layout), length / 2);
    layout.lineUp = span(area, vertical, start, start + arrow);
    layout.lineDown = span(area, vertical, start + length - arrow, start + length);
    layout.shaft = span(area, vertical, start + arrow, start + length - arrow);
    // Leaves the thumb empty, and keeps an empty range from reaching the division below as zero.
    if (range.empty() || thumbTravel(layout) < 0) return layout;
    const long long share =
        static_cast<long long>(thumbTravel(layout)) *
        (std::clamp(range.position, range.minimum, range.maximum) - range.minimum);
    // Half the divisor is added to round to the nearest pixel: travel 52, range 0 to 100 and
    // position 30 give (1560 + 50) / 100 = 16.
    const int offset = static_cast<int>((share + (range.maximum - range.minimum) / 2) /
                                        (range.maximum - range.minimum));
    return withThumbAt(layout, startOf(layout.shaft, vertical) + offset);
}

ScrollBarLayout withThumbAt(ScrollBarLayout layout, int start) {
    // With negative travel the bounds below would be reversed, which std::clamp does not allow.
    if (thumbTravel(layout) < 0) return layout;
    const int shaftStart = startOf(layout.shaft, layout.vertical);
    start = std::clamp(start, shaftStart, shaftStart + thumbTravel(layout));
    layout.thumb = span(layout.area, layout.vertical, start, start + thickness(layout));
    return layout;
}

int thumbStart(const ScrollBarLayout& layout) {
    return startOf(layout.thumb, layout.vertical);
}

ScrollPart scrollPartAt(const ScrollBarLayout& layout, POINT point) {
    if (PtInRect(&layout.lineUp, point)) return ScrollPart::LineUp;
    if (PtInRect(&layout.lineDown, point)) return ScrollPart::LineDown;
    // Without a thumb there is no page to scroll, but the arrows above still answer.
    if (!PtInRect(&layout.shaft, point) || IsRectEmpty(&layout.thumb)) return ScrollPart::None;
    if (PtInRect(&layout.thumb, point)) return ScrollPart::Thumb;
    const int along = layout.vertical ? point.y : point.x;
    return along < thumbStart(layout) ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// The reverse of the share in layOutScrollBar, also rounded. Pixels and positions need not match
// one to one: position 30 gave offset 16 of 52, which comes back as (1600 + 26) / 52 = 31.
int positionOfThumb(const ScrollBarLayout& layout, const ScrollRange& range) {
    const int travel = thumbTravel(layout);
    if (range.empty() || travel <= 0 || IsRectEmpty(&layout.thumb)) return range.minimum;
    const long long offset = thumbStart(layout) - startOf(layout.shaft, layout.vertical);
    const long long width = range.maximum - range.minimum;
    return range.minimum + static_cast<int>((offset * width + travel / 2) / travel);
}

void paintScrollBar(HDC hdc, const ScrollBarLayout& layout, ScrollPart pressed) {
    const bool vertical = layout.vertical;
    RECT shaft = layout.shaft;
    fillWithSystemColour(hdc, shaft, COLOR_SCROLLBAR);
    // The shaft's long sides carry the bar's outline; its ends are the arrow boxes' edges.
    const RECT& a = layout.area;
    if (vertical) {
        fillWithSystemColour(hdc, {a.left, shaft.top, a.left + 1, shaft.bottom}, COLOR_WINDOWFRAME);
        fillWithSystemColour(hdc, {a.right - 1, shaft.top, a.right, shaft.bottom},
                             COLOR_WINDOWFRAME);
    } else {
        fillWithSystemColour(hdc, {shaft.left, a.top, shaft.right, a.top + 1}, COLOR_WINDOWFRAME);
        fillWithSystemColour(hdc, {shaft.left, a.bottom - 1, shaft.right, a.bottom},
                             COLOR_WINDOWFRAME);
    }
    paintArrowBox(hdc, layout.lineUp, vertical ? ArrowDirection::Up : ArrowDirection::Left,
                  pressed == ScrollPart::LineUp);
    paintArrowBox(hdc, layout.lineDown, vertical ? ArrowDirection::Down : ArrowDirection::Right,
                  pressed == ScrollPart::LineDown);
    if (IsRectEmpty(&layout.thumb)) return;
    if (pressed == ScrollPart::PageUp || pressed == ScrollPart::PageDown) {
        RECT held = pressed == ScrollPart::PageUp
                        ? span(shaft, vertical, startOf(shaft, vertical), thumbStart(layout))
                        : span(shaft, vertical, thumbStart(layout) + thickness(layout),
                               startOf(shaft, vertical) + lengthOf(shaft, vertical));
        // Narrowed across the bar so the inversion leaves the outline on the long sides alone.
        // InvertRect flips what is there, so the shaft must have been filled afresh first.
        InflateRect(&held, vertical ? -1 : 0, vertical ? 0 : -1);
        InvertRect(hdc, &held);
    }
    drawOutline(hdc, layout.thumb, COLOR_WINDOWFRAME);
    RECT face = layout.thumb;
    InflateRect(&face, -1, -1);
    drawButtonFace(hdc, face, 1, false);
}

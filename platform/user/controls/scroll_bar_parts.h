// A scroll bar's picture: an arrow box at each end, the shaft between them and a square thumb
// in the shaft at the position's share of the range; where each part lies, which part a point
// is on, and the drawing. Shared by the bars of windows and the ScrollBar control.
#pragma once

#include <platform/user.h>

struct ScrollRange {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool empty() const { return maximum <= minimum; }
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarLayout {
    bool vertical = false;
    RECT area{};
    RECT lineUp{};
    RECT lineDown{};
    RECT shaft{}; // between the arrow boxes
    RECT thumb{}; // empty when the range is empty or the shaft too short for it
};

ScrollBarLayout layOutScrollBar(const RECT& area, bool vertical, const ScrollRange& range);
// The same bar with its thumb moved along the shaft (a drag in progress), kept inside it.
ScrollBarLayout withThumbAt(ScrollBarLayout layout, int thumbStart);
// Where the thumb starts along the bar's axis.
int thumbStart(const ScrollBarLayout& layout);
ScrollPart scrollPartAt(const ScrollBarLayout& layout, POINT point);
// The position that puts the thumb where the layout has it.
int positionOfThumb(const ScrollBarLayout& layout, const ScrollRange& range);
// pressed shows that part held down.
void paintScrollBar(HDC hdc, const ScrollBarLayout& layout, ScrollPart pressed);

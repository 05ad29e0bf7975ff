/*
 * Works out rectangles for cascaded, tiled and newly created MDI children and moves the open ones
 * into them. cascadeRects, tileRects and defaultChildRect only calculate; cascadeChildren and
 * tileChildren restore a maximized child, collect the open children, and give each the rectangle
 * of the same index. New children and cascades share one step size and one count of steps, so both
 * follow the same staircase.
 */
#include "user/mdi/mdi_arrangement.h"

#include "user/mdi/mdi_icons.h"
#include "user/mdi/mdi_registry.h"

#include <algorithm>
#include <cmath>

namespace {

// A caption and a frame, so that each window's caption stays in view behind the next one.
int cascadeStep() {
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
}

int widthOf(const RECT& rect) {
    return rect.right - rect.left;
}
int heightOf(const RECT& rect) {
    return rect.bottom - rect.top;
}

// How many steps fit before a window would get smaller than half the area.
int cascadeSteps(const RECT& area) {
    const int shorter = std::min(widthOf(area), heightOf(area));
    // An area of 640 by 480 with a step of 24 gives 480 / 48 + 1 = 11 steps: the last is offset by
    // 240, which leaves half the height. The result is at least 1, as defaultChildRect divides by
    // it.
    return std::max(1, shorter / (2 * cascadeStep()) + 1);
}

// The index-th of parts even parts of [start, start + length).
int partEdge(int start, int length, int parts, int index) {
    // Multiplying before dividing makes each part end where the next starts: 100 in three parts
    // has its edges at 0, 33, 66 and 100, with no gap left over.
    return start + length * index / parts;
}

// The area above the icons, where the open children are arranged.
RECT areaAboveIcons(HWND client) {
    RECT area;
    GetClientRect(client, &area);
    // Icon rows taller than the client leave an empty area, not one turned upside down.
    area.bottom = std::max(area.top, area.bottom - iconRowsHeight(client));
    return area;
}

std::vector<HWND> openChildrenFrontFirst(HWND client) {
    std::vector<HWND> open = shownChildrenFrontFirst(client);
    std::erase_if(open, [](HWND hwnd) { return IsIconic(hwnd) != FALSE; });
    return open;
}

void restoreMaximized(HWND client) {
    const MdiClient* record = findMdiClient(client);
    if (record != nullptr && record->maximized != 0) ShowWindow(record->maximized, SW_RESTORE);
}

void place(HWND hwnd, const RECT& rect) {
    MoveWindow(hwnd, rect.left, rect.top, widthOf(rect), heightOf(rect), TRUE);
}

} // namespace

std::vector<RECT> cascadeRects(const RECT& area, std::size_t count) {
    const int step = cascadeStep();
    const int steps = std::min(static_cast<int>(count), cascadeSteps(area));
    // All windows get one size, chosen so that the last step ends at the area's far corner: three
    // windows in a width of 640 with a step of 24 are 592 wide and start at 0, 24 and 48.
    const int width = widthOf(area) - (steps - 1) * step;
    const int height = heightOf(area) - (steps - 1) * step;
    std::vector<RECT> rects;
    for (std::size_t i = 0; i < count; ++i) {
        // Windows beyond the last step start again at the corner. With a count of 0 the loop does
        // not run, so there is no division by zero steps.
        const int offset = static_cast<int>(i % static_cast<std::size_t>(steps)) * step;
        const int left = area.left + offset;
        const int top = area.top + offset;
        rects.push_back({left, top, left + width, top + height});
    }
    return rects;
}

std::vector<RECT> tileRects(const RECT& area, std::size_t count, WPARAM how) {
    std::vector<RECT> rects;
    // For no windows perLine would be 0, and the division below needs at least 1.
    if (count == 0) return rects;
    const int total = static_cast<int>(count);
    // Five windows give 2 per line, 2 lines and 1 left over, so the lines hold 2 and 3. What is
    // left over is less than perLine and so less than the number of lines, and one more in a line
    // is enough.
    const int perLine = static_cast<int>(std::sqrt(static_cast<double>(total)));
    const int lines = total / perLine;
    const int longerLines = total - lines * perLine; // the last ones hold one more
    // Without MDITILE_HORIZONTAL a line is a column with its windows stacked in it; with it a line
    // is a row.
    const bool columns = (how & MDITILE_HORIZONTAL) == 0;
    const int across = columns ? widthOf(area) : heightOf(area);
    const int along = columns ? heightOf(area) : widthOf(area);
    const int acrossStart = columns ? area.left : area.top;
    const int alongStart = columns ? area.top : area.left;
    for (int line = 0; line < lines; ++line) {
        const int inLine = perLine + (line >= lines - longerLines ? 1 : 0);
        const int lineStart = partEdge(acrossStart, across, lines, line);
        const int lineEnd = partEdge(acrossStart, across, lines, line + 1);
        for (int cell = 0; cell < inLine; ++cell) {
            const int cellStart = partEdge(alongStart, along, inLine, cell);
            const int cellEnd = partEdge(alongStart, along, inLine, cell + 1);
            rects.push_back(columns ? RECT{lineStart, cellStart, lineEnd, cellEnd}
                                    : RECT{cellStart, lineStart, cellEnd, lineEnd});
        }
    }
    return rects;
}

RECT defaultChildRect(const RECT& area, const MDICREATESTRUCT& creation, int placement) {
    // Wraps like a cascade: with 11 steps of 24, placement 12 is offset by 24.
    const int offset = (placement % cascadeSteps(area)) * cascadeStep();
    // Each value is replaced on its own, so a child may fix its x and leave the rest to the
    // system. A default size is three quarters of the area: 480 for a width of 640.
    const int x = creation.x == CW_USEDEFAULT ? area.left + offset : creation.x;
    const int y = creation.y == CW_USEDEFAULT ? area.top + offset : creation.y;
    const int width = creation.cx == CW_USEDEFAULT ? widthOf(area) * 3 / 4 : creation.cx;
    const int height = creation.cy == CW_USEDEFAULT ? heightOf(area) * 3 / 4 : creation.cy;
    return {x, y, x + width, y + height};
}

void cascadeChildren(HWND client) {
    restoreMaximized(client);
    std::vector<HWND> backFirst = openChildrenFrontFirst(client);
    // Later rectangles lie further down and right, over the earlier ones, so the front-most child
    // has to get the last.
    std::reverse(backFirst.begin(), backFirst.end());
    const std::vector<RECT> rects = cascadeRects(areaAboveIcons(client), backFirst.size());
    for (std::size_t i = 0; i < backFirst.size(); ++i)
        place(backFirst[i], rects[i]);
}

void tileChildren(HWND client, WPARAM how) {
    restoreMaximized(client);
    // Tiles do not overlap, so the order stays as it is and the front-most child gets the top-left
    // one.
    const std::vector<HWND> frontFirst = openChildrenFrontFirst(client);
    const std::vector<RECT> rects = tileRects(areaAboveIcons(client), frontFirst.size(), how);
    for (std::size_t i = 0; i < frontFirst.size(); ++i)
        place(frontFirst[i], rects[i]);
}

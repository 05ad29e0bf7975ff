// Lines, outlined rectangles and focus rectangles.
#include "gdi/blit.h"
#include "gdi/device_context.h"
#include "gdi/painter.h"
#include "gdi/raster_op.h"

#include <platform/gdi.h>

#include <cstdlib>
#include <utility>

using namespace gdi;

namespace {

// A pen's dot: a square of the pen's width around the point.
void plot(Painter& painter, POINT target, int width, Pixel pixel) {
    // The square leans up and left for even widths: at x 10, width 3 covers 9 to 11 and width 4
    // covers 8 to 11.
    const int left = target.x - width / 2;
    const int top = target.y - width / 2;
    painter.forEachPiece({left, top, left + width, top + width}, [&](const RECT& piece) {
        for (int y = piece.top; y < piece.bottom; ++y)
            for (int x = piece.left; x < piece.right; ++x)
                painter.surface().at(x, y) = pixel;
    });
}

// Every point from start towards end, end itself left out.
template <class Visit> void walkLine(POINT start, POINT end, Visit&& visit) {
    // Bresenham's method, with error tracking the distance from the ideal line. From 0,0 to 3,1,
    // dx is 3, dy is -1 and error starts at 2; the points visited are 0,0, then 1,0, then 2,1.
    // Equal start and end visit nothing.
    const int dx = std::abs(end.x - start.x);
    const int dy = -std::abs(end.y - start.y);
    const int stepX = start.x < end.x ? 1 : -1;
    const int stepY = start.y < end.y ? 1 : -1;
    int error = dx + dy;
    for (POINT p = start; p.x != end.x || p.y != end.y;) {
        visit(p);
        // Both tests use the value from before the step. The first one changes error, and testing
        // that instead would alter where the line moves diagonally.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            p.y += stepY;
        }
    }
}

// The pen to draw with; nullptr for the hollow pen or a stale handle.
const Pen* visiblePen(const DeviceContext& dc) {
    const Pen* pen = find<Pen>(dc.pen);
    return pen != nullptr && pen->style != PS_NULL ? pen : nullptr;
}

void invertDot(Painter& painter, POINT target) {
    // The parity comes from target coordinates, so frames on the same surface share one
    // checkerboard, and neighbouring dots along an edge alternate.
    if ((target.x + target.y) % 2 != 0) return;
    painter.forEachPiece({target.x, target.y, target.x + 1, target.y + 1}, [&](const RECT&) {
        painter.surface().at(target.x, target.y) ^= WHITE_PIXEL;
    });
}

} // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return FALSE;
    // The position moves even when a hollow pen or an empty clip stops the drawing. The end point
    // stays undrawn; a following LineTo starts on it.
    const POINT start = std::exchange(dc->position, POINT{x, y});
    const Pen* pen = visiblePen(*dc);
    if (pen == nullptr) return TRUE;
    Painter painter(*dc);
    if (painter.nothingVisible()) return TRUE;
    const Pixel pixel = pixelOn(painter.surface(), pen->color);
    walkLine(painter.toTarget(start.x, start.y), painter.toTarget(x, y),
             [&](POINT p) { plot(painter, p, pen->width, pixel); });
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return FALSE;
    const Pen* pen = visiblePen(*dc);
    // Without a pen the inside reaches one pixel further up and left, as the outline would.
    const RECT inside = pen != nullptr ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                       : RECT{left, top, right - 1, bottom - 1};
    // With a pen, 0,0,10,8 fills 1,1 to 9,7 here, and the outline below takes rows 0 and 7 and
    // columns 0 and 9.
    blit({dc, inside, dc->brush, ropIndex(PATCOPY)});
    if (pen == nullptr || right <= left || bottom <= top) return TRUE;
    Painter painter(*dc);
    const Pixel pixel = pixelOn(painter.surface(), pen->color);
    // The outline is one pixel thick whatever the pen's width. Each corner lies in two edges,
    // which does no harm because pixels are assigned, not inverted.
    const RECT edges[] = {{left, top, right, top + 1},
                          {left, bottom - 1, right, bottom},
                          {left, top, left + 1, bottom},
                          {right - 1, top, right, bottom}};
    for (const RECT& edge : edges)
        painter.forEachPiece(painter.toTarget(edge), [&](const RECT& piece) {
            for (int y = piece.top; y < piece.bottom; ++y)
                for (int x = piece.left; x < piece.right; ++x)
                    painter.surface().at(x, y) = pixel;
        });
    return TRUE;
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || rect == nullptr || isEmpty(*rect)) return;
    Painter painter(*dc);
    const RECT r = painter.toTarget(*rect);
    // Each pixel of the frame once, so that a second call restores them all.
    for (int x = r.left; x < r.right; ++x) {
        invertDot(painter, {x, r.top});
        // In a frame one row high both edges are the same row, and a second inversion would undo
        // the first.
        if (r.bottom - 1 > r.top) invertDot(painter, {x, r.bottom - 1});
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invertDot(painter, {r.left, y});
        if (r.right - 1 > r.left) invertDot(painter, {r.right - 1, y});
    }
}

/*
 * Draws a window's border, caption, menu bar and scroll bars from the rectangles of its
 * NonClientLayout. paintWindowFrame takes one window DC and hands it, with the layout, to the
 * painters in turn; a part whose rectangle is empty is skipped. Coordinates count from the
 * window's top left corner. Menu bar and scroll bars go to the nonclient hooks, with a plain fill
 * in their place when no hook is set.
 */
#include "user/windows/window_frame.h"

#include "user/painting/painting.h"
#include "user/windows/caption_boxes.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/nonclient_layout.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

HBRUSH colour(int index) {
    // A system colour index plus one stands for that colour's brush in FillRect; the one added
    // keeps index 0 from being the null handle.
    return static_cast<HBRUSH>(index + 1);
}

void fill(HDC dc, const RECT& rect, int colourIndex) {
    FillRect(dc, &rect, colour(colourIndex));
}

// A one-pixel outline inside the rectangle.
void outline(HDC dc, const RECT& r, int colourIndex) {
    fill(dc, {r.left, r.top, r.right, r.top + 1}, colourIndex);
    fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colourIndex);
    fill(dc, {r.left, r.top, r.left + 1, r.bottom}, colourIndex);
    fill(dc, {r.right - 1, r.top, r.right, r.bottom}, colourIndex);
}

bool isActive(const Window& window) {
    // GetActiveWindow names a top-level window, so a child keeps the look of its caption in a flag
    // of its own.
    if ((window.style & WS_CHILD) != 0) return window.captionActive;
    return GetActiveWindow() == window.handle;
}

void paintBorder(HDC dc, const Window& window, const NonClientLayout& layout) {
    if (layout.frame == 0) return;
    const RECT whole{0, 0, window.rect.right - window.rect.left,
                     window.rect.bottom - window.rect.top};
    outline(dc, whole, COLOR_WINDOWFRAME);
    if (layout.frame == 1) return;
    const bool thick = (window.style & WS_THICKFRAME) != 0;
    const int band = thick ? (isActive(window) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                           : (isActive(window) ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER);
    RECT inner = whole;
    // Ring 0 is the outer line drawn above. With a frame of 4 and WS_THICKFRAME, rings 1 and 2
    // take the band colour and ring 3 closes it with a second frame line; without WS_THICKFRAME
    // the band runs to the inside edge.
    for (int ring = 1; ring < layout.frame; ++ring) {
        InflateRect(&inner, -1, -1);
        outline(dc, inner, thick && ring == layout.frame - 1 ? COLOR_WINDOWFRAME : band);
    }
}

// Between the system menu box and the minimize and maximize boxes, less the caption's last line.
RECT titleSpace(const NonClientLayout& layout) {
    const RECT& caption = layout.caption;
    RECT space{std::max(caption.left, layout.systemMenuBox.right), caption.top, caption.right,
               caption.bottom - 1};
    for (const RECT* box : {&layout.minimizeBox, &layout.maximizeBox}) {
        // The space ends at the leftmost box present. An empty rectangle must not count, or its
        // left edge could cut the space away.
        if (!IsRectEmpty(box)) space.right = std::min(space.right, box->left);
    }
    return space;
}

// Centred in its space; a title too long for it starts at the space's left and is cut off at
// its right, so that it never covers the boxes or the frame.
void paintTitle(const Window& window, const NonClientLayout& layout, bool active) {
    const RECT space = titleSpace(layout);
    if (IsRectEmpty(&space)) return;
    // The title gets a DC of its own, so that its clipping does not bind the boxes, which are
    // drawn afterwards with the caller's.
    const HDC dc = dcClippedTo(window, WindowPart::Whole, space);
    const int length = static_cast<int>(window.title.size());
    const DWORD extent = GetTextExtent(dc, window.title.c_str(), length);
    // With a space from 20 to 120, a title 60 wide starts at (140 - 60) / 2 = 40. One 130 wide
    // would start at 5, so the left edge plus 2, here 22, is taken instead.
    const int x = std::max(space.left + 2, (space.left + space.right - LOWORD(extent)) / 2);
    const int y = space.top + (space.bottom - space.top - HIWORD(extent)) / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    TextOut(dc, x, y, window.title.c_str(), length);
    ReleaseDC(window.handle, dc);
}

void paintCaption(HDC dc, const Window& window, const NonClientLayout& layout) {
    const RECT& caption = layout.caption;
    if (IsRectEmpty(&caption)) return;
    const bool active = isActive(window);
    fill(dc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The caption's last line sets it off from what lies below; titleSpace leaves the same line
    // out.
    fill(dc, {caption.left, caption.bottom - 1, caption.right, caption.bottom}, COLOR_WINDOWFRAME);
    paintTitle(window, layout, active);
    if (!IsRectEmpty(&layout.systemMenuBox)) paintSystemMenuBox(dc, layout.systemMenuBox);
    const bool maximized = (window.style & WS_MAXIMIZE) != 0;
    if (!IsRectEmpty(&layout.minimizeBox)) paintSizeBox(dc, layout.minimizeBox, false, true);
    if (!IsRectEmpty(&layout.maximizeBox)) {
        paintSizeBox(dc, layout.maximizeBox, true, maximized);
    }
}

void paintScrollBars(HDC dc, const Window& window, const NonClientLayout& layout) {
    const NonClientHooks& hooks = nonClientHooks();
    for (const bool vertical : {false, true}) {
        const RECT& area = vertical ? layout.verticalScrollBar : layout.horizontalScrollBar;
        if (IsRectEmpty(&area)) continue;
        if (hooks.paintScrollBar != nullptr)
            hooks.paintScrollBar(window.handle, dc, vertical, area);
        else
            fill(dc, area, COLOR_SCROLLBAR);
    }
    const RECT& vertical = layout.verticalScrollBar;
    const RECT& horizontal = layout.horizontalScrollBar;
    if (!IsRectEmpty(&vertical) && !IsRectEmpty(&horizontal)) {
        // With both bars present, neither covers the corner where they meet, so it is filled here.
        fill(dc, {vertical.left, horizontal.top, vertical.right, horizontal.bottom}, COLOR_BTNFACE);
    }
}

void paintMenuBar(HDC dc, const Window& window, const NonClientLayout& layout) {
    if (IsRectEmpty(&layout.menuBar)) return;
    const NonClientHooks& hooks = nonClientHooks();
    if (hooks.paintMenuBar != nullptr)
        hooks.paintMenuBar(window.handle, dc, layout.menuBar);
    else
        fill(dc, layout.menuBar, COLOR_MENU);
}

} // namespace

void paintWindowFrame(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || (window->style & WS_MINIMIZE) != 0) return;
    const NonClientLayout layout = nonClientLayout(*window);
    const HDC dc = GetWindowDC(hwnd);
    paintBorder(dc, *window, layout);
    paintCaption(dc, *window, layout);
    paintMenuBar(dc, *window, layout);
    paintScrollBars(dc, *window, layout);
    ReleaseDC(hwnd, dc);
}

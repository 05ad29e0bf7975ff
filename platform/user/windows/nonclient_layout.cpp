/*
 * Cuts a window's rectangle into its non-client parts and tells which part a point hits.
 * nonClientLayout works from the outside in: frame, caption, menu bar, then the scroll bars out of
 * what is left, and the rest is the client area. hitTestNonClient works from a fresh layout, so
 * none is stored that could go stale. adjustForFrame goes the other way, from a client rectangle
 * to the window around it, and leaves scroll bars out.
 */
#include "user/windows/nonclient_layout.h"

#include "user/windows/nonclient_hooks.h"

#include <algorithm>

NonClientHooks& nonClientHooks() {
    static NonClientHooks hooks;
    return hooks;
}

namespace {

int frameOfStyle(DWORD style, bool modalFrame) {
    if ((style & WS_THICKFRAME) != 0) return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the comparison holds for a dialog frame
    // without the border bit; a full caption falls through to the thin border.
    if (modalFrame || (style & WS_CAPTION) == WS_DLGFRAME) return GetSystemMetrics(SM_CXDLGFRAME);
    if ((style & WS_BORDER) != 0) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int frameThickness(const Window& window) {
    if (isHostFramed(window) || (window.style & WS_MINIMIZE) != 0) return 0;
    return frameOfStyle(window.style, window.modalFrame);
}

bool hasMenuBar(const Window& window) {
    return (window.style & (WS_CHILD | WS_MINIMIZE)) == 0 && window.menu != 0;
}

int menuBarHeight(const Window& window, int width) {
    const NonClientHooks& hooks = nonClientHooks();
    if (hooks.menuBarHeight == nullptr) return 0;
    return hooks.menuBarHeight(window.handle, window.menu, width);
}

// A strip taken from the top of the rectangle.
RECT takeTop(RECT& area, int height) {
    // Limited to what is left: asking 20 of an area 12 high gives a strip of 12 and leaves the
    // area empty.
    const int bottom = std::min(area.top + height, area.bottom);
    const RECT strip{area.left, area.top, area.right, bottom};
    area.top = bottom;
    return strip;
}

// In a caption from (4, 4) to (196, 24) with boxes of 19, the maximize box spans x 177 to 196, the
// minimize box 158 to 177 and the system menu box 4 to 23. Without a maximize box the minimize box
// takes the right edge.
void layOutCaptionBoxes(const Window& window, NonClientLayout& layout) {
    const RECT& caption = layout.caption;
    const int box = GetSystemMetrics(SM_CXSIZE);
    const int boxBottom = caption.bottom - 1; // the caption's last line separates it
    int right = caption.right;
    if ((window.style & WS_MAXIMIZEBOX) != 0) {
        layout.maximizeBox = {right - box, caption.top, right, boxBottom};
        right -= box;
    }
    if ((window.style & WS_MINIMIZEBOX) != 0) {
        layout.minimizeBox = {right - box, caption.top, right, boxBottom};
    }
    if ((window.style & WS_SYSMENU) != 0) {
        layout.systemMenuBox = {caption.left, caption.top, caption.left + box, boxBottom};
    }
}

void layOutScrollBars(const Window& window, NonClientLayout& layout) {
    RECT& client = layout.client;
    const bool vertical = (window.style & WS_VSCROLL) != 0;
    const bool horizontal = (window.style & WS_HSCROLL) != 0;
    if (vertical) {
        const int width = std::min(GetSystemMetrics(SM_CXVSCROLL), client.right - client.left);
        client.right -= width;
        layout.verticalScrollBar = {client.right, client.top, client.right + width, client.bottom};
    }
    if (horizontal) {
        const int height = std::min(GetSystemMetrics(SM_CYHSCROLL), client.bottom - client.top);
        client.bottom -= height;
        layout.horizontalScrollBar = {client.left, client.bottom, client.right,
                                      client.bottom + height};
        // The vertical bar was laid out at full height and now gives way. A client area of 200 by
        // 100 with bars of 16 becomes 184 by 84, and the square left in the corner belongs to
        // neither bar, so it hits HTNOWHERE.
        if (vertical) layout.verticalScrollBar.bottom = client.bottom;
    }
}

bool inside(const RECT& rect, POINT point) {
    return PtInRect(&rect, point) != FALSE;
}

int hitTestBorder(const Window& window, const NonClientLayout& layout, POINT point) {
    if ((window.style & WS_THICKFRAME) == 0) return HTBORDER;
    // Corners reach a caption's height along both edges, further than the frame is thick. In a
    // window of 200 by 100 with a corner of 20 and a frame of 4, (10, 2) and (2, 10) both give
    // HTTOPLEFT, while (50, 2) gives HTTOP.
    const int corner = GetSystemMetrics(SM_CYCAPTION);
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    const bool left = point.x < corner;
    const bool right = point.x >= width - corner;
    if (point.y < layout.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (point.y >= height - layout.frame) {
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    const bool top = point.y < corner;
    const bool bottom = point.y >= height - corner;
    if (point.x < layout.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

int hitTestCaption(const NonClientLayout& layout, POINT point) {
    if (inside(layout.systemMenuBox, point)) return HTSYSMENU;
    if (inside(layout.minimizeBox, point)) return HTMINBUTTON;
    if (inside(layout.maximizeBox, point)) return HTMAXBUTTON;
    return HTCAPTION;
}

} // namespace

bool isHostFramed(const Window& window) {
    return window.parent == desktopWindow().handle && (window.style & (WS_POPUP | WS_CHILD)) == 0;
}

bool hasCaption(const Window& window) {
    return (window.style & WS_CAPTION) == WS_CAPTION && (window.style & WS_MINIMIZE) == 0 &&
           !isHostFramed(window);
}

NonClientLayout nonClientLayout(const Window& window) {
    NonClientLayout layout;
    const int width = std::max(window.rect.right - window.rect.left, 0);
    const int height = std::max(window.rect.bottom - window.rect.top, 0);
    // The limit of half the size keeps the inner rectangle from turning inside out: a window 6
    // wide with a frame of 4 gets 3 and an inner width of 0.
    layout.frame = std::min({frameThickness(window), width / 2, height / 2});
    RECT inner{layout.frame, layout.frame, width - layout.frame, height - layout.frame};
    if (hasCaption(window)) {
        layout.caption = takeTop(inner, GetSystemMetrics(SM_CYCAPTION));
        layOutCaptionBoxes(window, layout);
    }
    if (hasMenuBar(window)) {
        layout.menuBar = takeTop(inner, menuBarHeight(window, inner.right - inner.left));
    }
    layout.client = inner;
    layOutScrollBars(window, layout);
    return layout;
}

int hitTestNonClient(const Window& window, POINT point) {
    const RECT whole{0, 0, window.rect.right - window.rect.left,
                     window.rect.bottom - window.rect.top};
    if (!inside(whole, point)) return HTNOWHERE;
    if ((window.style & WS_MINIMIZE) != 0) return HTCAPTION;
    const NonClientLayout layout = nonClientLayout(window);
    if (inside(layout.client, point)) return HTCLIENT;
    // Parts the window lacks are empty rectangles, in which PtInRect finds no point.
    if (inside(layout.caption, point)) return hitTestCaption(layout, point);
    if (inside(layout.menuBar, point)) return HTMENU;
    if (inside(layout.verticalScrollBar, point)) return HTVSCROLL;
    if (inside(layout.horizontalScrollBar, point)) return HTHSCROLL;
    const RECT inner{layout.frame, layout.frame, whole.right - layout.frame,
                     whole.bottom - layout.frame};
    if (!inside(inner, point)) return hitTestBorder(window, layout, point);
    return HTNOWHERE;
}

// With a thick frame of 4 and a caption and menu of 20 each, {0, 0, 100, 50} becomes {-4, -44,
// 104, 54}. The menu counts as one line here, whereas the layout asks the hook for its height.
void adjustForFrame(RECT& rect, DWORD style, bool modalFrame, bool menu) {
    const int frame = frameOfStyle(style, modalFrame);
    InflateRect(&rect, frame, frame);
    if ((style & WS_CAPTION) == WS_CAPTION) rect.top -= GetSystemMetrics(SM_CYCAPTION);
    if (menu) rect.top -= GetSystemMetrics(SM_CYMENU);
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (rect == nullptr) return FALSE;
    adjustForFrame(*rect, style, false, menu != FALSE);
    return TRUE;
}

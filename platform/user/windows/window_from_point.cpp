/*
 * Finds the window under a screen point by going down from the desktop one level at a time.
 * childAt picks the child that takes the point, and windowForMouse decides whether to enter it or
 * stop at its parent.
 */
#include "user/windows/window_from_point.h"

#include "user/windows/coordinates.h"

namespace {

LPARAM pointParam(POINT point) {
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

bool holds(const RECT& rect, POINT point) {
    return PtInRect(&rect, point) != FALSE;
}

// The front-most child of the window that takes the point; 0 when none does.
HWND childAt(const Window& window, POINT point) {
    if (!holds(clientRectOnScreen(window), point)) return 0;
    // Copied because the WM_NCHITTEST handlers called below may change the list; for the same
    // reason each handle is looked up afresh.
    const std::vector<HWND> children = window.children;
    for (HWND hwnd : children) {
        const Window* child = findWindow(hwnd);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
        if (!holds(windowRectOnScreen(*child), point)) continue;
        if (SendMessage(hwnd, WM_NCHITTEST, 0, pointParam(point)) == HTTRANSPARENT) continue;
        return hwnd;
    }
    return 0;
}

} // namespace

HWND windowForMouse(POINT point) {
    const HWND desktop = desktopWindow().handle;
    HWND found = desktop;
    for (;;) {
        const Window* window = findWindow(found);
        if (window == nullptr) return 0;
        const HWND child = childAt(*window, point);
        const Window* next = findWindow(child);
        if (next == nullptr) break;
        const bool topLevel = next->parent == desktop;
        // A disabled top-level window is still entered, since stopping at the desktop would give
        // 0.
        if (!topLevel && (next->style & WS_DISABLED) != 0) break;
        found = child;
    }
    return found == desktop ? 0 : found;
}

HWND WindowFromPoint(POINT point) {
    return windowForMouse(point);
}

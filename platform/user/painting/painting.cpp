/*
 * Keeps each window's pending painting in its own record: an update region in client coordinates,
 * a flag for erasing the background and one for the frame. Invalidating and exposing only add to
 * these; nextWindowToPaint and UpdateWindow later find what waits, and BeginPaint takes the region
 * out and turns it into a clipped device context. Regions change coordinates on the way: visible
 * regions are in screen coordinates, update regions are not. Messages sent from here can destroy
 * windows, so a record is looked up again by handle after one before it is used.
 */
#include "user/painting/painting.h"

#include "user/painting/visible_region.h"
#include "user/windows/coordinates.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_tree.h"

#include "gdi/device_context.h"

#include <platform/gdi.h>

namespace {

RECT clientSize(const Window& window) {
    const RECT client = clientArea(window);
    return {0, 0, client.right - client.left, client.bottom - client.top};
}

// The part of a parent's invalid region (parent client coordinates) over one of its children.
void passToChild(Window& child, const gdi::Region& area, bool erase) {
    // A child's rect is in its parent's client coordinates, so the overlap is moved first to the
    // child's window corner and then to its client origin. With the child at {10,10,60,40} and the
    // area {0,0,20,20}, the part is {0,0,10,10}; a client area starting at (1,1) makes it
    // {-1,-1,9,9}, which invalidateClient trims to {0,0,9,9}. The trimmed edge lay on the frame,
    // hence frameInvalid.
    gdi::Region part = area;
    part.intersect(child.rect).offset(-child.rect.left, -child.rect.top);
    if (part.isEmpty()) return;
    const RECT client = clientArea(child);
    gdi::Region outsideClient = part;
    if (!outsideClient.subtract(client).isEmpty()) child.frameInvalid = true;
    invalidateClient(child, part.offset(-client.left, -client.top), erase);
}

void exposeWindow(Window& window, const gdi::Region& area) {
    // Only pixels that can be seen count. A window that is not drawable has an empty visible
    // region and drops out here.
    gdi::Region whole = visibleRegion(window, WindowPart::Whole);
    if (whole.intersect(area).isEmpty()) return;
    const RECT clientOnScreen = clientRectOnScreen(window);
    gdi::Region frame = whole;
    if (!frame.subtract(clientOnScreen).isEmpty()) window.frameInvalid = true;
    gdi::Region client = visibleRegion(window, WindowPart::Client);
    if (client.intersect(area).isEmpty()) return;
    const POINT origin = clientOrigin(window);
    window.update.unite(client.offset(-origin.x, -origin.y));
    window.eraseBackground = true;
}

void appendPaintOrder(HWND hwnd, std::vector<HWND>& order) {
    order.push_back(hwnd);
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    const std::vector<HWND> children = window->children;
    // Children are kept front first, so walking them in reverse gives back before front: children
    // {A, B} yield the parent, B with all below it, then A.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        appendPaintOrder(*child, order);
    }
}

// The screen behind every top-level window, in the desktop colour.
void paintDesktop(Window& desktop) {
    const HDC dc = gdi::createScreenDC({0, 0}, desktop.update);
    // Filling the bounding rectangle is enough, as the device context is clipped to the update
    // region itself.
    const RECT area = desktop.update.bounds();
    FillRect(dc, &area, static_cast<HBRUSH>(COLOR_BACKGROUND + 1));
    DeleteDC(dc);
    desktop.update = {};
}

// Sends WM_NCPAINT when the frame waits for it. The record afterwards; nullptr when gone.
Window* paintWaitingFrame(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || !window->frameInvalid) return window;
    // Cleared before the message, so that a frame invalidated again during WM_NCPAINT keeps its
    // mark.
    window->frameInvalid = false;
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
    return findWindow(hwnd);
}

} // namespace

// While redrawing is off the invalid parts are kept, so they are painted once it is on again.
void invalidateClient(Window& window, gdi::Region area, bool erase) {
    // The intersection trims area in place, so the children below are handed only what lies inside
    // this client area.
    if (!isShown(window) || area.intersect(clientSize(window)).isEmpty()) return;
    window.update.unite(area);
    // One request for erasing is enough: a later call without it must not cancel it.
    window.eraseBackground = window.eraseBackground || erase;
    if ((window.style & WS_CLIPCHILDREN) != 0) return;
    for (HWND hwnd : window.children) {
        Window* child = findWindow(hwnd);
        if (child != nullptr && (child->style & WS_VISIBLE) != 0) passToChild(*child, area, erase);
    }
}

void invalidateEverything(HWND hwnd) {
    // Walking the whole subtree is needed although invalidateClient goes down by itself: it stops
    // at WS_CLIPCHILDREN, and it marks a child's frame only where the area touches it.
    for (HWND below : subtreeOf(hwnd)) {
        Window* window = findWindow(below);
        if (window == nullptr || !isShown(*window)) continue;
        window->frameInvalid = true;
        invalidateClient(*window, gdi::Region(clientSize(*window)), true);
    }
}

void exposeScreenArea(const gdi::Region& area) {
    if (area.isEmpty()) return;
    Window& desktop = desktopWindow();
    gdi::Region background = visibleRegion(desktop, WindowPart::Client);
    desktop.update.unite(background.intersect(area));
    for (HWND hwnd : subtreeOf(desktop.handle)) {
        Window* window = findWindow(hwnd);
        // The desktop is left out because its part was added just above; it has no frame to mark
        // here.
        if (window != nullptr && hwnd != desktop.handle) exposeWindow(*window, area);
    }
}

HWND nextWindowToPaint(HWND filter) {
    std::vector<HWND> order;
    // The order holds handles, not records, because painting a frame on the way can destroy
    // windows further on in the list.
    appendPaintOrder(filter != 0 ? filter : desktopWindow().handle, order);
    for (HWND hwnd : order) {
        Window* window = findWindow(hwnd);
        if (window == nullptr || !isDrawable(*window)) continue;
        // The desktop gets no WM_PAINT; its background is filled here and the search goes on.
        if (hwnd == desktopWindow().handle) {
            if (!window->update.isEmpty()) paintDesktop(*window);
            continue;
        }
        window = paintWaitingFrame(hwnd);
        // The update region is left in place, so the same window is found again until BeginPaint
        // or ValidateRect empties it.
        if (window != nullptr && !window->update.isEmpty()) return hwnd;
    }
    return 0;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* window = paint != nullptr ? paintWaitingFrame(hwnd) : nullptr;
    if (window == nullptr) return 0;
    // Region and erase flag are taken out before WM_ERASEBKGND is sent, so whatever is invalidated
    // during erasing waits for the next paint instead of being lost.
    gdi::Region update = std::move(window->update);
    window->update = {};
    const bool erase = window->eraseBackground;
    window->eraseBackground = false;

    const POINT origin = clientOrigin(*window);
    gdi::Region clip = visibleRegion(*window, WindowPart::Client);
    // A copy is moved to the screen for clipping; update itself stays in client coordinates for
    // rcPaint. With the client origin at (100,50), {0,0,10,10} clips to {100,50,110,60}.
    clip.intersect(gdi::Region(update).offset(origin.x, origin.y));
    *paint = {};
    paint->hdc = gdi::createScreenDC(origin, clip);
    paint->rcPaint = update.bounds();
    // fErase ends up TRUE only when erasing was due and the window answered 0, which leaves the
    // background to the caller.
    if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, paint->hdc, 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint != nullptr) DeleteDC(paint->hdc);
    return TRUE;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == 0) {
        invalidateEverything(desktopWindow().handle);
        // The desktop's own region is set to its full rectangle, whatever the walk before left in
        // it.
        desktopWindow().update = gdi::Region(desktopWindow().rect);
        return;
    }
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    invalidateClient(*window, gdi::Region(rect != nullptr ? *rect : clientSize(*window)),
                     erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    if (rect == nullptr)
        window->update = {};
    else
        window->update.subtract(*rect);
    // With nothing left to paint, a pending erase must go too, or a later invalidation without
    // erase would inherit it.
    if (window->update.isEmpty()) window->eraseBackground = false;
}

void UpdateWindow(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || !isDrawable(*window)) return;
    window = paintWaitingFrame(hwnd);
    // Sent straight to the window, and only when something waits; windows below it are not updated
    // by this call.
    if (window != nullptr && !window->update.isEmpty()) SendMessage(hwnd, WM_PAINT, 0, 0);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return FALSE;
    // Only reports: the region stays pending, and the bounds are in client coordinates.
    if (rect != nullptr) *rect = window->update.bounds();
    return !window->update.isEmpty();
}

HDC GetDC(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    // The clip is worked out at the time of the call; for a window that is not drawable it is
    // empty.
    return gdi::createScreenDC(clientOrigin(*window), visibleRegion(*window, WindowPart::Client));
}

HDC GetWindowDC(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    return gdi::createScreenDC(windowOrigin(*window), visibleRegion(*window, WindowPart::Whole));
}

HDC dcClippedTo(const Window& window, WindowPart part, const RECT& rect) {
    const POINT origin = part == WindowPart::Client ? clientOrigin(window) : windowOrigin(window);
    gdi::Region clip = visibleRegion(window, part);
    // The rectangle is relative to the chosen part, so it takes that part's origin to meet the
    // visible region on the screen.
    clip.intersect(offsetRect(rect, origin));
    return gdi::createScreenDC(origin, clip);
}

int ReleaseDC(HWND, HDC hdc) {
    return DeleteDC(hdc) ? 1 : 0;
}

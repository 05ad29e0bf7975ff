/*
 * Changes where a window is, how large, how high in the z-order, and whether it is shown,
 * minimized or maximized. Moves, sizes and state changes meet in placeWindow, which records the
 * old visible area, stores the new rectangle, repaints the difference and then sends WM_MOVE and
 * WM_SIZE. Visibility goes through setVisible and z-order through changeZOrder; ShowWindow and
 * SetWindowPos combine these with activation. Messages may destroy the window, so its pointer is
 * fetched again after they are sent.
 */
#include "user/windows/window_position.h"

#include "user/input/focus_capture.h"
#include "user/painting/painting.h"
#include "user/painting/visible_region.h"
#include "user/windows/coordinates.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_class.h"
#include "user/windows/window_tree.h"

namespace {

int widthOf(const RECT& rect) {
    return rect.right - rect.left;
}
int heightOf(const RECT& rect) {
    return rect.bottom - rect.top;
}

LPARAM sizeParam(const RECT& rect) {
    // Width goes in the low word and height in the high word, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(widthOf(rect)), static_cast<WORD>(heightOf(rect)));
}

WPARAM sizeKind(const Window& window) {
    // Tested before WS_MAXIMIZE, so the minimized state wins should both bits be set.
    if ((window.style & WS_MINIMIZE) != 0) return SIZEICONIC;
    if ((window.style & WS_MAXIMIZE) != 0) return SIZEFULLSCREEN;
    return SIZENORMAL;
}

// After a size change at the same place, only what is new needs painting, unless the class
// asks for all of it.
bool repaintsWhole(const Window& window, const RECT& oldClient, const RECT& newClient) {
    const UINT style = window.windowClass->style;
    const bool widthChanged = widthOf(oldClient) != widthOf(newClient);
    const bool heightChanged = heightOf(oldClient) != heightOf(newClient);
    return ((style & CS_HREDRAW) != 0 && widthChanged) ||
           ((style & CS_VREDRAW) != 0 && heightChanged);
}

void repaintAfterChange(Window& window, const gdi::Region& oldVisible, POINT oldClientOrigin,
                        const RECT& oldClient) {
    // What the window showed before and no longer covers belongs to the windows behind it.
    gdi::Region uncovered = oldVisible;
    uncovered.subtract(windowRectOnScreen(window));
    const POINT newClientOrigin = clientOrigin(window);
    const RECT newClient = clientArea(window);
    const bool moved =
        newClientOrigin.x != oldClientOrigin.x || newClientOrigin.y != oldClientOrigin.y;
    // A client area that moved is repainted whole, since nothing here carries its old pixels to
    // the new place.
    if (moved || repaintsWhole(window, oldClient, newClient)) {
        invalidateEverything(window.handle);
    } else {
        window.frameInvalid = true;
        // Growing from 100 by 50 to 120 by 50 leaves only the strip from x = 100 to 120 to paint;
        // shrinking leaves an empty region.
        gdi::Region added({0, 0, widthOf(newClient), heightOf(newClient)});
        invalidateClient(window, added.subtract({0, 0, widthOf(oldClient), heightOf(oldClient)}),
                         true);
    }
    exposeScreenArea(uncovered);
}

// Puts the window at a new rectangle (parent client coordinates) and tells it. WM_SIZE goes
// out when the client size changed or always is set (a change of minimized state).
void placeWindow(HWND hwnd, RECT rect, bool redraw, bool announceSize) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    // A host-framed window always fills the screen, whatever rectangle was asked for.
    if (isHostFramed(*window)) rect = desktopWindow().rect;
    // The old region, origin and client area are worked out from the window's present rectangle,
    // so they must be taken before it is replaced.
    const gdi::Region oldVisible = visibleRegion(*window, WindowPart::Whole);
    const POINT oldOrigin = clientOrigin(*window);
    const RECT oldClient = clientArea(*window);
    const RECT oldRect = window->rect;
    // An unchanged rectangle ends here without painting or messages, unless the caller changed the
    // state and needs WM_SIZE regardless.
    if (EqualRect(&oldRect, &rect) && !announceSize) return;
    window->rect = rect;
    if (redraw) repaintAfterChange(*window, oldVisible, oldOrigin, oldClient);

    const RECT newClient = clientArea(*window);
    const bool sized =
        widthOf(oldClient) != widthOf(newClient) || heightOf(oldClient) != heightOf(newClient);
    const bool moved = oldRect.left != rect.left || oldRect.top != rect.top;
    // WM_MOVE gives the client area's corner, not the window's: a window at x = 10 whose client
    // area begins 4 further in reports 14.
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELONG(rect.left + newClient.left, rect.top + newClient.top));
    if (sized || announceSize) {
        // The WM_MOVE handler may have destroyed the window.
        window = findWindow(hwnd);
        if (window != nullptr) SendMessage(hwnd, WM_SIZE, sizeKind(*window), sizeParam(newClient));
    }
}

void changeState(HWND hwnd, DWORD set, const RECT& rect) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    // Saved only from the normal state, so a window that is maximized and then minimized still
    // restores to its normal rectangle, not the maximized one.
    if ((window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) window->restoredRect = window->rect;
    // Both bits are cleared before one is set, so the two states exclude each other.
    window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | set;
    placeWindow(hwnd, rect, true, true);
}

void minimize(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || (window->style & WS_MINIMIZE) != 0) return;
    // The icon takes the window's present top left corner.
    const RECT icon{window->rect.left, window->rect.top,
                    window->rect.left + GetSystemMetrics(SM_CXICON),
                    window->rect.top + GetSystemMetrics(SM_CYICON)};
    changeState(hwnd, WS_MINIMIZE, icon);
}

void maximize(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || (window->style & WS_MAXIMIZE) != 0) return;
    // The window answers a message here and could be gone afterwards; changeState looks it up
    // again and then does nothing.
    const MINMAXINFO limits = minMaxInfo(hwnd);
    const POINT place = limits.ptMaxPosition;
    changeState(hwnd, WS_MAXIMIZE,
                {place.x, place.y, place.x + limits.ptMaxSize.x, place.y + limits.ptMaxSize.y});
}

void restore(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) return;
    // Cleared before placing, so that WM_SIZE reports the window as normal.
    window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    placeWindow(hwnd, window->restoredRect, true, true);
}

void activateTopLevel(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    // BringWindowToTop does not pass SWP_NOACTIVATE, so it activates the window as well as raising
    // it. Children are left where they are.
    if (window != nullptr && (window->style & WS_CHILD) == 0) BringWindowToTop(hwnd);
}

bool changeZOrder(HWND hwnd, HWND insertAfter) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return false;
    // Needs a window that has a parent, which is why SetWindowPos turns the desktop away first.
    // The copy shows afterwards whether the order really changed; if not, nothing is repainted.
    const std::vector<HWND> before = findWindow(window->parent)->children;
    if (!placeInZOrder(*window, insertAfter)) return false;
    if (findWindow(window->parent)->children != before) {
        exposeScreenArea(gdi::Region(windowRectOnScreen(*window)));
    }
    return true;
}

} // namespace

MINMAXINFO minMaxInfo(HWND hwnd) {
    MINMAXINFO limits{};
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return limits;
    const Window* parent = findWindow(window->parent);
    const RECT area = clientArea(*parent);
    const int frame = nonClientLayout(*window).frame;
    // The frame is pushed outside the parent's client area: with an area of 640 by 480 and a frame
    // of 4, the window is 648 by 488 at (-4, -4), and its inside fills the parent exactly.
    limits.ptMaxSize = {widthOf(area) + 2 * frame, heightOf(area) + 2 * frame};
    limits.ptMaxPosition = {-frame, -frame};
    limits.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = limits.ptMaxSize;
    // The window may overwrite these defaults in place; whatever it leaves there is returned.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits;
}

void setVisible(HWND hwnd, bool visible) {
    Window* window = findWindow(hwnd);
    // Asking for the present state does nothing, so callers need not test it first.
    if (window == nullptr || ((window->style & WS_VISIBLE) != 0) == visible) return;
    if (visible) {
        window->style |= WS_VISIBLE;
        invalidateEverything(hwnd);
        return;
    }
    // Taken before the bit is cleared, while the window still counts as covering its part of the
    // screen.
    const gdi::Region covered = visibleRegion(*window, WindowPart::Whole);
    window->style &= ~WS_VISIBLE;
    exposeScreenArea(covered);
    // A hidden window must not go on receiving the keys or the mouse.
    releaseFocusAndCaptureOf(hwnd);
}

void announcePlacement(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    const RECT client = clientArea(*window);
    SendMessage(hwnd, WM_SIZE, sizeKind(*window), sizeParam(client));
    if ((window = findWindow(hwnd)) == nullptr) return;
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELONG(window->rect.left + client.left, window->rect.top + client.top));
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || rect == nullptr) return FALSE;
    // Only the size is reported, from an origin of 0, 0, and it is held at zero when the frame
    // leaves no room inside.
    const RECT client = clientArea(*window);
    *rect = {0, 0, std::max(widthOf(client), 0), std::max(heightOf(client), 0)};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = windowRectOnScreen(*window);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (findWindow(hwnd) == nullptr) return FALSE;
    placeWindow(hwnd, {x, y, x + width, y + height}, repaint != FALSE, false);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || hwnd == desktopWindow().handle) return FALSE;
    // Hiding comes first and showing last, so that moving, sizing and reordering happen while the
    // window is hidden.
    if ((flags & SWP_HIDEWINDOW) != 0) setVisible(hwnd, false);
    if ((flags & SWP_NOZORDER) == 0 && !changeZOrder(hwnd, insertAfter)) return FALSE;
    if ((window = findWindow(hwnd)) == nullptr) return FALSE;
    RECT rect = window->rect;
    // The offset moves all four edges: a rectangle (10, 10, 110, 60) sent to (30, 40) becomes (30,
    // 40, 130, 90) and keeps its size.
    if ((flags & SWP_NOMOVE) == 0) OffsetRect(&rect, x - rect.left, y - rect.top);
    if ((flags & SWP_NOSIZE) == 0) {
        // Measured from the left and top already moved above, so the order of these two steps
        // matters.
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }
    placeWindow(hwnd, rect, (flags & SWP_NOREDRAW) == 0, false);
    if ((flags & SWP_SHOWWINDOW) != 0) setVisible(hwnd, true);
    const bool activates = (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) == 0;
    if (activates && (window = findWindow(hwnd)) != nullptr) {
        if ((window->style & WS_CHILD) != 0)
            SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
        else
            SetActiveWindow(hwnd);
    }
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    if (!SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) return FALSE;
    // The windows it owns stay in front of it.
    const std::vector<HWND> topLevel = desktopWindow().children;
    // The list runs from front to back, so raising the owned windows from the back keeps their
    // order: with A in front of B, B is raised first and A then lands on it. It is a copy, as each
    // raise reorders the original.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        Window* owned = findWindow(*it);
        // changeZOrder raises without activating, so the activation stays with the owner.
        if (owned != nullptr && owned->owner == hwnd) changeZOrder(*it, HWND_TOP);
    }
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        // Sent while the window is still visible; when showing, it is likewise sent before the bit
        // changes.
        if (wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        setVisible(hwnd, false);
        return wasVisible;
    }
    // The minimized or maximized state is settled before a hidden window appears, so it does not
    // show at its old size first. Other commands leave that state alone.
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        minimize(hwnd);
        break;
    case SW_SHOWMAXIMIZED:
        maximize(hwnd);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        restore(hwnd);
        break;
    default:
        break;
    }
    if (!wasVisible && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        setVisible(hwnd, true);
    }
    const bool activates = command != SW_MINIMIZE && command != SW_SHOWMINNOACTIVE &&
                           command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
    if (activates) activateTopLevel(hwnd);
    // The result is the visibility before the call, not whether the call succeeded.
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && (window->style & WS_MAXIMIZE) != 0;
}

BOOL IsWindowVisible(HWND hwnd) {
    for (const Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        if ((window->style & WS_VISIBLE) == 0) return FALSE;
    }
    // The loop ends past the desktop for a window whose ancestors are all shown, but also at once
    // for an unknown handle, which is not visible.
    return findWindow(hwnd) != nullptr;
}

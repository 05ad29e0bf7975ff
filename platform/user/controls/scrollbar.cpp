// Scroll bars: the bars of windows made with WS_HSCROLL or WS_VSCROLL, drawn in the non-client
// area and pressed through its hooks, and the "ScrollBar" control, a bar that is a window of
// its own and tells its parent.
#include "user/controls/control_classes.h"
#include "user/controls/control_store.h"
#include "user/controls/scroll_bar_tracking.h"
#include "user/painting/painting.h"
#include "user/windows/coordinates.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_lifecycle.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>
#include <unordered_map>

namespace {

// --- The bars of windows -------------------------------------------------------------------------

struct WindowBars {
    ScrollRange horizontal;
    ScrollRange vertical;
};

// An entry comes with the first request for a window's range and goes through forgetWindowBars
// when the window is destroyed, so a handle used again does not inherit an old range.
std::unordered_map<HWND, WindowBars>& windowBars() {
    static std::unordered_map<HWND, WindowBars> bars;
    return bars;
}

void forgetWindowBars(HWND hwnd) {
    windowBars().erase(hwnd);
}

// A window not seen before gets an entry with the default range of 0 to 100, so its bar has a
// thumb before any SetScrollRange. The reference stays good while other windows are added, but not
// once this one's entry is erased.
ScrollRange& windowBar(HWND hwnd, bool vertical) {
    WindowBars& bars = windowBars()[hwnd];
    return vertical ? bars.vertical : bars.horizontal;
}

DWORD styleOfBar(bool vertical) {
    return vertical ? WS_VSCROLL : WS_HSCROLL;
}

RECT barArea(const Window& window, bool vertical) {
    const NonClientLayout layout = nonClientLayout(window);
    return vertical ? layout.verticalScrollBar : layout.horizontalScrollBar;
}

void paintWindowBar(HWND hwnd, HDC windowDC, bool vertical, const RECT& area) {
    paintScrollBar(windowDC, layOutScrollBar(area, vertical, windowBar(hwnd, vertical)),
                   ScrollPart::None);
}

void redrawWindowBar(HWND hwnd, bool vertical) {
    const Window* window = findWindow(hwnd);
    // Without the style bit the window has no such bar, and drawing would land on something else.
    if (window == nullptr || (window->style & styleOfBar(vertical)) == 0) return;
    const HDC dc = GetWindowDC(hwnd);
    paintWindowBar(hwnd, dc, vertical, barArea(*window, vertical));
    ReleaseDC(hwnd, dc);
}

// Adding or taking away a bar changes the client area: the window is drawn again and told.
void showWindowBar(HWND hwnd, bool vertical, bool show) {
    Window* window = findWindow(hwnd);
    // Only a real change goes on: the XOR below then flips the bit the right way, and a repeated
    // call sends no second WM_SIZE.
    if (window == nullptr || ((window->style & styleOfBar(vertical)) != 0) == show) return;
    window->style ^= styleOfBar(vertical);
    invalidateEverything(hwnd);
    // Measured after the style has changed, so WM_SIZE carries the new client size.
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessage(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZEFULLSCREEN : SIZENORMAL,
                MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

// A window's own bar, in window coordinates: fromScreen goes by the window's origin to match
// GetWindowDC, whose origin is the window's corner and not the client area's. The window is looked
// up at each call, since a scroll handler may destroy it while the bar is tracked.
class WindowBarSite : public ScrollBarSite {
  public:
    WindowBarSite(HWND hwnd, bool vertical) : hwnd_(hwnd), vertical_(vertical) {}
    HWND window() const override { return hwnd_; }
    RECT area() const override {
        const Window* window = findWindow(hwnd_);
        return window != nullptr ? barArea(*window, vertical_) : RECT{};
    }
    bool vertical() const override { return vertical_; }
    ScrollRange range() const override { return windowBar(hwnd_, vertical_); }
    POINT fromScreen(POINT point) const override {
        const Window* window = findWindow(hwnd_);
        return window != nullptr ? backFrom(point, windowOrigin(*window)) : point;
    }
    void paint(const ScrollBarLayout& layout, ScrollPart pressed) override {
        const HDC dc = GetWindowDC(hwnd_);
        paintScrollBar(dc, layout, pressed);
        ReleaseDC(hwnd_, dc);
    }
    void scroll(WPARAM code, int position) override {
        // Sent, not posted, so the window has handled the code before the tracker reads the range
        // again and repaints. The zero handle in lParam tells the bar from a ScrollBar control.
        SendMessage(hwnd_, vertical_ ? WM_VSCROLL : WM_HSCROLL, code,
                    MAKE_WM_SCROLL_LPARAM(position, 0));
    }

  private:
    HWND hwnd_;
    bool vertical_;
};

void trackWindowBar(HWND hwnd, int hitCode, POINT point) {
    // A hit code other than HTVSCROLL is taken for the horizontal bar.
    WindowBarSite site(hwnd, hitCode == HTVSCROLL);
    trackScrollBarPress(site, point);
}

// --- The ScrollBar control -----------------------------------------------------------------------

ControlStore<ScrollRange>& controlBars() {
    static ControlStore<ScrollRange> bars;
    return bars;
}

bool isVerticalControl(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

// The control's side of the tracking: client coordinates, a range from the control store, and
// messages that go to the parent with the control's handle, so a parent with several bars can tell
// them apart.
class ControlSite : public ScrollBarSite {
  public:
    explicit ControlSite(HWND hwnd) : hwnd_(hwnd) {}
    HWND window() const override { return hwnd_; }
    RECT area() const override {
        RECT client;
        GetClientRect(hwnd_, &client);
        return client;
    }
    bool vertical() const override { return isVerticalControl(hwnd_); }
    ScrollRange range() const override {
        const ScrollRange* range = controlBars().find(hwnd_);
        // The store has no entry once WM_NCDESTROY has removed it, so a default range is given
        // instead.
        return range != nullptr ? *range : ScrollRange{};
    }
    POINT fromScreen(POINT point) const override {
        ScreenToClient(hwnd_, &point);
        return point;
    }
    void paint(const ScrollBarLayout& layout, ScrollPart pressed) override {
        const HDC dc = GetDC(hwnd_);
        paintScrollBar(dc, layout, pressed);
        ReleaseDC(hwnd_, dc);
    }
    void scroll(WPARAM code, int position) override {
        SendMessage(GetParent(hwnd_), vertical() ? WM_VSCROLL : WM_HSCROLL, code,
                    MAKE_WM_SCROLL_LPARAM(position, hwnd_));
    }

  private:
    HWND hwnd_;
};

void paintControl(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    ControlSite site(hwnd);
    paintScrollBar(dc, layOutScrollBar(site.area(), site.vertical(), site.range()),
                   ScrollPart::None);
    // BeginPaint and EndPaint frame the drawing even though it covers the whole client area: they
    // validate it, and without that WM_PAINT would keep coming.
    EndPaint(hwnd, &paint);
}

// The arrow keys, Page Up and Down, Home and End do what the bar's parts do.
bool scrollByKey(HWND hwnd, WPARAM key) {
    WPARAM code;
    switch (key) {
    // Keys of both axes work whichever way the bar lies, so Left on a vertical bar means a line
    // up.
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return false;
    }
    // Sends the same pair as a short click on an arrow or page, the code and then SB_ENDSCROLL.
    // The stored position is not touched: the parent answers by calling SetScrollPos.
    ControlSite site(hwnd);
    site.scroll(code, 0);
    site.scroll(SB_ENDSCROLL, 0);
    return true;
}

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        ScrollRange& range = controlBars().create(hwnd);
        range.maximum = 0; // a control starts with nothing to scroll
        return 0;
    }
    // The last message a window gets, so no later one needs the range.
    case WM_NCDESTROY:
        controlBars().destroy(hwnd);
        break;
    case WM_PAINT:
        paintControl(hwnd);
        return 0;
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click;
    // without this case it would not scroll.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Each half of lParam is a signed 16-bit number: 0xFFFF is -1, and would read as 65535
        // without the cast.
        POINT point{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        ClientToScreen(hwnd, &point);
        ControlSite site(hwnd);
        // Returns only when the press is over, and the control may be gone by then, so nothing
        // after it uses the window.
        trackScrollBarPress(site, point);
        return 0;
    }
    case WM_KEYDOWN:
        if (scrollByKey(hwnd, wParam)) return 0;
        break;
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys to the control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        return 1; // the bar covers all of it
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The range the call names: a window's bar, or the control's own.
ScrollRange* rangeOf(HWND hwnd, int bar) {
    // Checked first, because windowBar would make an entry for whatever handle it is given.
    if (!IsWindow(hwnd)) return nullptr;
    if (bar == SB_CTL) return controlBars().find(hwnd);
    // SB_BOTH ends here too, since it names no single range.
    if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
    return &windowBar(hwnd, bar == SB_VERT);
}

// A control is only marked for a later WM_PAINT, while a window's bar is drawn at once, being
// outside the client area that InvalidateRect covers.
void redraw(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, FALSE);
    else
        redrawWindowBar(hwnd, bar == SB_VERT);
}

} // namespace

void registerScrollBarClass() {
    registerControlClass("ScrollBar", scrollBarProc, CS_DBLCLKS, IDC_ARROW);
    addDestroyListener(forgetWindowBars);
    // Through these two pointers the non-client code paints and tracks the bars of windows.
    NonClientHooks& hooks = nonClientHooks();
    hooks.paintScrollBar = paintWindowBar;
    hooks.trackScrollBar = trackWindowBar;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redrawNow) {
    ScrollRange* range = rangeOf(hwnd, bar);
    if (range == nullptr) return;
    range->minimum = minimum;
    range->maximum = maximum;
    // The upper bound is never below the minimum, as std::clamp needs: a call with 5 and 2 puts
    // the position at 5.
    range->position = std::clamp(range->position, minimum, std::max(minimum, maximum));
    // For a window, an empty range takes the bar away and any other brings it back. The pointer
    // must not be used after this: WM_SIZE goes out, and its handler may destroy the window and
    // the entry with it.
    if (bar != SB_CTL) showWindowBar(hwnd, bar == SB_VERT, !range->empty());
    if (redrawNow) redraw(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    const ScrollRange* range = rangeOf(hwnd, bar);
    // Either pointer may be null, and a bar that cannot be found reads as 0 to 0.
    if (minimum != nullptr) *minimum = range != nullptr ? range->minimum : 0;
    if (maximum != nullptr) *maximum = range != nullptr ? range->maximum : 0;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redrawNow) {
    ScrollRange* range = rangeOf(hwnd, bar);
    if (range == nullptr) return 0;
    const int previous = range->position;
    // A position outside the range stops at its nearer end: 150 in 0 to 100 is stored as 100.
    range->position =
        std::clamp(position, range->minimum, std::max(range->minimum, range->maximum));
    // Compared after clamping, so pushing further against an end does not draw again.
    if (redrawNow && range->position != previous) redraw(hwnd, bar);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    const ScrollRange* range = rangeOf(hwnd, bar);
    return range != nullptr ? range->position : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (bar == SB_CTL) {
        // SW_SHOWNA shows the control without activating it. The range is kept either way.
        ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
        return;
    }
    // With SB_BOTH each bar that changes sends its own WM_SIZE, so the window may see one bar
    // changed before the other.
    if (bar == SB_HORZ || bar == SB_BOTH) showWindowBar(hwnd, false, show != FALSE);
    if (bar == SB_VERT || bar == SB_BOTH) showWindowBar(hwnd, true, show != FALSE);
}

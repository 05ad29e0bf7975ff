/*
 * Follows one press on a scroll bar until it ends. trackScrollBarPress finds the part, captures
 * the mouse and pumps messages; nextMessage hands it a message or says that a repeat is due, and a
 * Tracker turns these into scroll codes and repaints through the ScrollBarSite. The range is read
 * from the site again at each step, because the window that gets a scroll code may move the
 * position in answer.
 */
#include "user/controls/scroll_bar_tracking.h"

#include "user/input/driver_hooks.h"
#include "user/input/input_routing.h"
#include "user/windows/message_queue.h"

#include "display/backend.h"

#include <platform/controls.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds firstRepeat{400};
constexpr std::chrono::milliseconds nextRepeat{50};

// The thumb has codes of its own in moveTo and finish, so the default stands for LineDown.
WPARAM codeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

enum class Wait { Message, RepeatDue, NoInput };

// The next message; while none waits, the host is asked for input until the next repeat is
// due. The headless screen has no more input once its injected events are used.
Wait nextMessage(MSG& msg, Clock::time_point repeatAt) {
    while (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (onHeadlessScreen()) {
            if (!waitForInput()) return Wait::NoInput;
            continue;
        }
        // Cut to whole milliseconds, so less than one left counts as due.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(repeatAt - Clock::now());
        display::HostEvent event;
        if (left.count() <= 0 || !display::waitHostEvent(event, static_cast<int>(left.count()))) {
            return Wait::RepeatDue;
        }
        queueHostEvent(event);
    }
    return Wait::Message;
}

bool isInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK);
}

class Tracker {
  public:
    Tracker(ScrollBarSite& site, ScrollPart part, POINT point)
        : site_(site), part_(part), point_(point), layout_(currentLayout()) {
        const int along = site_.vertical() ? point.y : point.x;
        grab_ = along - thumbStart(layout_);
        position_ = site_.range().position;
    }

    void start() {
        if (part_ != ScrollPart::Thumb) site_.scroll(codeOf(part_), 0);
        redraw();
    }

    void repeat() {
        // Tested against the present layout, so paging stops once the thumb lies under the mouse.
        if (part_ == ScrollPart::Thumb || !held()) return;
        site_.scroll(codeOf(part_), 0);
        redraw();
    }

    void moveTo(POINT point) {
        point_ = point;
        if (part_ != ScrollPart::Thumb) {
            redraw();
            return;
        }
        const int along = site_.vertical() ? point.y : point.x;
        // With the thumb taken 5 pixels from its start and the mouse at 60, it starts at 55,
        // unless an end of the shaft stops it.
        layout_ = withThumbAt(currentLayout(), along - grab_);
        const int position = positionOfThumb(layout_, site_.range());
        if (position != position_) {
            position_ = position;
            site_.scroll(SB_THUMBTRACK, position);
        }
        // Painted from the dragged layout, not the stored range, so the thumb follows the mouse
        // even if the program ignores SB_THUMBTRACK.
        site_.paint(layout_, ScrollPart::Thumb);
    }

    void finish() {
        if (part_ == ScrollPart::Thumb) site_.scroll(SB_THUMBPOSITION, position_);
        site_.scroll(SB_ENDSCROLL, 0);
        // The messages just sent may have destroyed the window. The thumb goes back to the stored
        // position if the program did not take the new one.
        if (IsWindow(site_.window())) site_.paint(currentLayout(), ScrollPart::None);
    }

  private:
    ScrollBarLayout currentLayout() const {
        return layOutScrollBar(site_.area(), site_.vertical(), site_.range());
    }
    // An arrow or a page stays held while the mouse is on it; a page ends where the thumb
    // reaches the mouse.
    bool held() const { return scrollPartAt(currentLayout(), point_) == part_; }
    void redraw() { site_.paint(currentLayout(), held() ? part_ : ScrollPart::None); }

    // Must stay declared before layout_, whose initializer reads it through currentLayout().
    ScrollBarSite& site_;
    ScrollPart part_;
    POINT point_;
    ScrollBarLayout layout_;
    int grab_ = 0; // where on the thumb the mouse took it
    int position_ = 0;
};

} // namespace

void trackScrollBarPress(ScrollBarSite& site, POINT pressedAt) {
    const POINT point = site.fromScreen(pressedAt);
    const ScrollPart part =
        scrollPartAt(layOutScrollBar(site.area(), site.vertical(), site.range()), point);
    if (part == ScrollPart::None) return;
    const HWND hwnd = site.window();
    SetCapture(hwnd);
    Tracker tracker(site, part, point);
    tracker.start();
    Clock::time_point repeatAt = Clock::now() + firstRepeat;
    MSG msg;
    // Tested every round, as a handler may destroy the window or take the capture away.
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        const Wait waited = nextMessage(msg, repeatAt);
        if (waited == Wait::NoInput) break;
        if (waited == Wait::RepeatDue) {
            tracker.repeat();
            // Counted from after the handler ran, so a slow one builds up no backlog of repeats.
            repeatAt = Clock::now() + nextRepeat;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Taken from the queue here, so it is posted again for the outer loop to end too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE) tracker.moveTo(site.fromScreen(msg.pt));
        // Keys and the other buttons mean nothing while the bar is held.
        if (isInput(msg.message)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (!IsWindow(hwnd)) return;
    tracker.finish();
    // The messages from finish may have moved the capture elsewhere; only this window's own is
    // released.
    if (GetCapture() == hwnd) ReleaseCapture();
}

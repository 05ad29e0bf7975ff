/*
 * Lets the user move or size a window through an inverted outline, while the window itself stays
 * put until the end. trackMoveOrSize checks the window, builds a Tracker and takes the capture;
 * runTracking then pumps messages, hands input to the Tracker and draws its current rectangle with
 * an Outline. The Tracker works out each position from the start rectangle through trackedRect, so
 * clamping at one step does not carry over into the next. The outline is gone and the capture
 * released before the window moves, which happens once and only for an accepted, changed
 * rectangle.
 */
#include "user/input/move_size_tracking.h"

#include "user/windows/coordinates.h"
#include "user/windows/message_queue.h"
#include "user/windows/window_position.h"

#include "gdi/device_context.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

// trackedRect compares with this whole value, 1 + 2 + 4 + 8 = 15, to tell a move from a sizing.
constexpr int allEdges = EDGE_LEFT | EDGE_RIGHT | EDGE_TOP | EDGE_BOTTOM;
constexpr int keyStep = 8;

// The outline drawn by inversion on the parent's client area, over its children: drawing it
// again takes it away.
class Outline {
  public:
    // The parent is read only here and no reference to it is kept, so the outline can outlive the
    // parent's record.
    explicit Outline(const Window& parent)
        : hdc_(gdi::createScreenDC(clientOrigin(parent), gdi::Region(clientRectOnScreen(parent)))) {
    }
    // The outline has to be taken away first, since that draws through the device context deleted
    // next.
    ~Outline() {
        hide();
        DeleteDC(hdc_);
    }
    // A copy would delete the same device context a second time.
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    // Takes the old outline away before drawing the new one, so at most one is on the screen.
    void show(const RECT& rect) {
        hide();
        invert(rect);
        shown_ = rect;
        visible_ = true;
    }
    // May be called again without harm: the flag prevents a second inversion, which would bring
    // the outline back.
    void hide() {
        if (visible_) invert(shown_);
        visible_ = false;
    }

  private:
    void invert(const RECT& r) {
        // Half the width and height cap the thickness so that opposite strips never overlap;
        // pixels inverted twice would look untouched. With a frame of 4 and a rectangle 6 wide,
        // the strips are 3 thick.
        const int thickness = std::min(
            {GetSystemMetrics(SM_CXFRAME), (r.right - r.left) / 2, (r.bottom - r.top) / 2});
        // The side strips leave out the corners, which the top and bottom strips already cover.
        const RECT strips[] = {
            {r.left, r.top, r.right, r.top + thickness},
            {r.left, r.bottom - thickness, r.right, r.bottom},
            {r.left, r.top + thickness, r.left + thickness, r.bottom - thickness},
            {r.right - thickness, r.top + thickness, r.right, r.bottom - thickness},
        };
        for (const RECT& strip : strips)
            InvertRect(hdc_, &strip);
    }

    HDC hdc_;
    // Taking the outline away needs exactly the rectangle that was inverted, so it is remembered
    // here.
    RECT shown_{};
    bool visible_ = false;
};

// Right and bottom lie just outside a rectangle, hence the 1 taken off: in an area from 0 to 640,
// x = 700 becomes 639.
POINT clampedTo(POINT point, const RECT& area) {
    return {std::clamp(point.x, area.left, area.right - 1),
            std::clamp(point.y, area.top, area.bottom - 1)};
}

// Messages in these two ranges go to the Tracker and are not dispatched, so no window acts on them
// during the tracking.
bool isInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK);
}

POINT keyOffset(WPARAM key) {
    switch (key) {
    case VK_LEFT:
        return {-keyStep, 0};
    case VK_RIGHT:
        return {keyStep, 0};
    case VK_UP:
        return {0, -keyStep};
    case VK_DOWN:
        return {0, keyStep};
    default:
        return {0, 0};
    }
}

// Anything but Tracking ends the loop, and only Accepted lets the window move.
enum class Outcome { Tracking, Accepted, Cancelled };

class Tracker {
  public:
    // Asks the window for its size limits once; they then hold for the whole tracking. Low bits of
    // 0 in the command mean that the keys started it.
    Tracker(HWND hwnd, WPARAM command, POINT pressed, const RECT& start, const RECT& area)
        : edges_(edgesOfCommand(command)), byMouse_((command & 0x000F) != 0), pressed_(pressed),
          start_(start), current_(start), area_(area), limits_(minMaxInfo(hwnd)) {}

    const RECT& current() const { return current_; }

    // What one message does to the outline.
    Outcome take(const MSG& msg) {
        switch (msg.message) {
        case WM_MOUSEMOVE:
            // The message's point is in screen coordinates, as are the point pressed and the area
            // it is clamped to.
            if (byMouse_) follow(clampedTo(msg.pt, area_));
            return Outcome::Tracking;
        case WM_LBUTTONUP: // the end of the press that started it
            return byMouse_ ? Outcome::Accepted : Outcome::Tracking;
        case WM_LBUTTONDOWN: // a click ends what the keys started
            return byMouse_ ? Outcome::Tracking : Outcome::Accepted;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return key(msg.wParam);
        default:
            return Outcome::Tracking;
        }
    }

  private:
    // Measures from the point pressed, not from the last position: pressed at (100, 50) and now at
    // (130, 45), the offset is (30, -5).
    void follow(POINT mouse) {
        const POINT offset{mouse.x - pressed_.x, mouse.y - pressed_.y};
        current_ = trackedRect(start_, offset, edges_, limits_);
    }

    Outcome key(WPARAM key) {
        if (key == VK_RETURN) return Outcome::Accepted;
        if (key == VK_ESCAPE) return Outcome::Cancelled;
        const POINT step = keyOffset(key);
        // Steps are summed because trackedRect starts over from the first rectangle: three presses
        // of the right arrow give 24. Other keys add nothing.
        keyed_ = {keyed_.x + step.x, keyed_.y + step.y};
        current_ = trackedRect(start_, keyed_, edges_, limits_);
        return Outcome::Tracking;
    }

    int edges_;
    bool byMouse_;
    POINT pressed_;
    RECT start_;
    RECT current_;
    RECT area_; // where the mouse may go, on the screen
    MINMAXINFO limits_;
    POINT keyed_{0, 0};
};

// Runs until the tracking ends; answers where the window goes, or nothing.
bool runTracking(HWND hwnd, Tracker& tracker, const Window& parent) {
    Outline outline(parent); // the parent's place is taken now, before anything runs
    outline.show(tracker.current());
    Outcome outcome = Outcome::Tracking;
    // Besides an outcome, the loop ends when the window is destroyed or loses the capture; the
    // outcome is then still Tracking and counts as not accepted.
    while (outcome == Outcome::Tracking && IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG msg;
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // On the headless screen the injected input is used up: the user let go.
            if (!waitForInput()) outcome = Outcome::Accepted;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit message was taken off the queue here, so it is posted again for the message
            // loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            outcome = Outcome::Cancelled;
        } else if (isInput(msg.message)) {
            outcome = tracker.take(msg);
            if (outcome == Outcome::Tracking) outline.show(tracker.current());
        } else {
            // Painting must not meet the outline.
            outline.hide();
            DispatchMessage(&msg);
            outline.show(tracker.current());
        }
    }
    return outcome == Outcome::Accepted && IsWindow(hwnd);
}

} // namespace

// The low four bits are masked off to compare the command: SC_MOVE with HTCAPTION gives all edges,
// while SC_SIZE + 4 gives top and left.
int edgesOfCommand(WPARAM command) {
    if ((command & 0xFFF0) == SC_MOVE) return allEdges;
    switch (command & 0x000F) {
    case 1:
        return EDGE_LEFT;
    case 2:
        return EDGE_RIGHT;
    case 3:
        return EDGE_TOP;
    case 4:
        return EDGE_TOP | EDGE_LEFT;
    case 5:
        return EDGE_TOP | EDGE_RIGHT;
    case 6:
        return EDGE_BOTTOM;
    case 7:
        return EDGE_BOTTOM | EDGE_LEFT;
    default: // the bottom-right corner, also from the keys
        return EDGE_BOTTOM | EDGE_RIGHT;
    }
}

// A move only shifts the rectangle. In a sizing the edge opposite the moving one stays fixed: with
// left 100, right 300, a left offset of 150 and a least width of 100, the width of 50 is raised to
// 100 and left becomes 200.
RECT trackedRect(const RECT& start, POINT offset, int edges, const MINMAXINFO& limits) {
    RECT rect = start;
    if (edges == allEdges) {
        OffsetRect(&rect, offset.x, offset.y);
        return rect;
    }
    if ((edges & EDGE_LEFT) != 0) rect.left += offset.x;
    if ((edges & EDGE_RIGHT) != 0) rect.right += offset.x;
    if ((edges & EDGE_TOP) != 0) rect.top += offset.y;
    if ((edges & EDGE_BOTTOM) != 0) rect.bottom += offset.y;
    // std::clamp needs an upper bound no smaller than the lower one, so the minimum wins when the
    // window answers a smaller maximum.
    const int width = std::clamp(rect.right - rect.left, limits.ptMinTrackSize.x,
                                 std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    const int height = std::clamp(rect.bottom - rect.top, limits.ptMinTrackSize.y,
                                  std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
    if ((edges & EDGE_LEFT) != 0)
        rect.left = rect.right - width;
    else
        rect.right = rect.left + width;
    if ((edges & EDGE_TOP) != 0)
        rect.top = rect.bottom - height;
    else
        rect.bottom = rect.top + height;
    return rect;
}

void trackMoveOrSize(HWND hwnd, WPARAM command, POINT point) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || IsZoomed(hwnd)) return;
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    // An icon can be moved but not sized.
    if (sizing && IsIconic(hwnd)) return;
    // The handle and the rectangle are copied because building the Tracker sends the window a
    // message, after which the record may no longer be valid.
    const HWND parentHandle = window->parent;
    const RECT start = window->rect;
    const Window* parent = findWindow(parentHandle);
    if (parent == nullptr) return;
    Tracker tracker(hwnd, command, point, start, clientRectOnScreen(*parent));
    // The limits were asked of the window, which may have done anything.
    if ((parent = findWindow(parentHandle)) == nullptr || !IsWindow(hwnd)) return;
    SetCapture(hwnd);
    const bool accepted = runTracking(hwnd, tracker, *parent);
    // Another window may have taken the capture meanwhile, and it keeps it.
    if (GetCapture() == hwnd) ReleaseCapture();
    const RECT end = tracker.current();
    // A press and release without movement ends here, so the window is not moved to its own place.
    if (!accepted || EqualRect(&start, &end)) return;
    MoveWindow(hwnd, end.left, end.top, end.right - end.left, end.bottom - end.top, TRUE);
}

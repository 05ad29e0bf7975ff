/*
 * Holds one shared record of the active window, the focus and the capture, and sends the messages
 * that tell windows of a change in the first two. SetFocus activates the target's top-level window
 * first, and SetActiveWindow takes the focus from the window it leaves. Handlers of these messages
 * may call back in and change the record, so SetFocus reads it again after they run.
 */
#include "user/input/focus_capture.h"

#include "user/windows/window_table.h"
#include "user/windows/window_tree.h"

namespace {

struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
};

FocusState& state() {
    static FocusState current;
    return current;
}

WORD iconicWord(HWND hwnd) {
    return IsIconic(hwnd) ? 1 : 0;
}

// The window that takes the activation from one going away: its owner, else the front-most
// visible top-level window.
HWND successorOf(HWND leaving) {
    const Window* window = findWindow(leaving);
    if (window != nullptr && IsWindowVisible(window->owner)) return window->owner;
    for (HWND hwnd : desktopWindow().children) {
        if (hwnd != leaving && IsWindowVisible(hwnd)) return hwnd;
    }
    return 0;
}

void dropFocusFrom(HWND topLevel) {
    const HWND focus = state().focus;
    if (focus == 0 || !isDescendant(topLevel, focus)) return;
    // Cleared before the message, so a WM_KILLFOCUS handler that asks for the focus finds none.
    state().focus = 0;
    SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

} // namespace

void releaseFocusAndCaptureOf(HWND hwnd) {
    if (isDescendant(hwnd, state().capture)) state().capture = 0;
    if (isDescendant(hwnd, state().focus)) {
        const Window* window = findWindow(hwnd);
        const bool child = window != nullptr && (window->style & WS_CHILD) != 0;
        SetFocus(child ? window->parent : 0);
    }
    // The activation is held by a top-level window, so it is compared with hwnd itself and not
    // with its children.
    if (state().active == hwnd) SetActiveWindow(successorOf(hwnd));
}

void resetFocusAndCapture() {
    state() = {};
}

HWND SetActiveWindow(HWND hwnd) {
    const HWND previous = state().active;
    hwnd = topLevelOf(hwnd);
    if (hwnd == previous) return previous;
    if (previous != 0) {
        dropFocusFrom(previous);
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, iconicWord(previous)));
    }
    // Set after the old window's messages, so its handlers still see it as active.
    state().active = hwnd;
    if (hwnd != 0) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELONG(previous, iconicWord(hwnd)));
    }
    // A handler above may have destroyed the previous window.
    return IsWindow(previous) ? previous : 0;
}

HWND GetActiveWindow() {
    return state().active;
}

HWND SetFocus(HWND hwnd) {
    const HWND original = state().focus;
    if (hwnd == original) return original;
    if (hwnd != 0) {
        if (!IsWindow(hwnd)) return 0;
        const HWND topLevel = topLevelOf(hwnd);
        if (topLevel != state().active) SetActiveWindow(topLevel);
    }
    const HWND previous = state().focus; // activation may have moved it
    if (hwnd == previous) return original;
    state().focus = hwnd;
    if (previous != 0) SendMessage(previous, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may have moved the focus on; that nested call sent its own messages,
    // so a late WM_SETFOCUS here would mislead hwnd.
    if (hwnd != 0 && state().focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, previous, 0);
    return original;
}

HWND GetFocus() {
    return state().focus;
}

HWND SetCapture(HWND hwnd) {
    const HWND previous = state().capture;
    if (IsWindow(hwnd)) state().capture = hwnd;
    return previous;
}

void ReleaseCapture() {
    state().capture = 0;
}

HWND GetCapture() {
    return state().capture;
}

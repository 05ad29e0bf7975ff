/*
 * Turns what happens to the host window into messages for the program's frames: close requests,
 * the end of the session and new sizes. A close request is posted at once, or kept in one flag
 * while a modal loop runs until deliverDeferredClose takes it up. A host signal is first put to
 * the frames as a question; endHostSession then tells them of the end and posts the quit message.
 */
#include "user/windows/host_window.h"

#include "host/host_signals.h"
#include "user/input/modal_loop.h"
#include "user/windows/nonclient_layout.h"

namespace {

bool& closeDeferred() {
    static bool deferred = false;
    return deferred;
}

// The top-level overlapped windows, front to back.
std::vector<HWND> frameWindows() {
    std::vector<HWND> frames;
    for (HWND hwnd : desktopWindow().children) {
        const Window* window = findWindow(hwnd);
        if (window != nullptr && isHostFramed(*window)) frames.push_back(hwnd);
    }
    return frames;
}

HWND frameWindow() {
    const std::vector<HWND> frames = frameWindows();
    return frames.empty() ? 0 : frames.front();
}

bool everyFrameAgreesToEnd(const std::vector<HWND>& frames) {
    for (HWND frame : frames) {
        // SendMessage also gives 0 for a window that is gone, so a frame destroyed meanwhile has
        // to be passed over or it would count as a refusal.
        if (IsWindow(frame) && SendMessage(frame, WM_QUERYENDSESSION, 0, 0) == 0) return false;
    }
    return true;
}

} // namespace

void requestHostClose() {
    if (modalLoopDepth() > 0) {
        closeDeferred() = true;
        return;
    }
    if (const HWND frame = frameWindow()) PostMessage(frame, WM_CLOSE, 0, 0);
}

void endHostSession() {
    closeDeferred() = false;
    for (HWND frame : frameWindows()) {
        if (IsWindow(frame)) SendMessage(frame, WM_ENDSESSION, TRUE, 0);
    }
    PostQuitMessage(0);
}

void answerHostSessionEnd() {
    // The questions may open boxes, whose loops come here again: one question at a time.
    static bool asking = false;
    if (asking || !takeSessionEndRequest()) return;
    asking = true;
    const std::vector<HWND> frames = frameWindows();
    const bool agreed = everyFrameAgreesToEnd(frames);
    takeSessionEndRequest(); // signals that came meanwhile had their answer
    asking = false;
    if (agreed) {
        endHostSession();
        return;
    }
    for (HWND frame : frames) {
        if (IsWindow(frame)) SendMessage(frame, WM_ENDSESSION, FALSE, 0);
    }
}

void deliverDeferredClose() {
    if (!closeDeferred()) return;
    // Cleared first, since requestHostClose sets it again if a modal loop is still running.
    closeDeferred() = false;
    requestHostClose();
}

void followHostSize() {
    const RECT screen = desktopWindow().rect;
    // A copy, so the loop does not depend on the desktop's list staying the same while windows
    // move.
    const std::vector<HWND> topLevel = desktopWindow().children;
    for (HWND hwnd : topLevel) {
        const Window* window = findWindow(hwnd);
        if (window == nullptr || !isHostFramed(*window)) continue;
        MoveWindow(hwnd, screen.left, screen.top, screen.right - screen.left,
                   screen.bottom - screen.top, TRUE);
    }
    InvalidateRect(0, nullptr, TRUE);
}

void resetHostWindow() {
    closeDeferred() = false;
}

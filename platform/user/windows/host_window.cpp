#include "user/windows/host_window.h"

#include "user/input/modal_loop.h"
#include "user/windows/nonclient_layout.h"

namespace {

bool& closeDeferred() {
    static bool deferred = false;
    return deferred;
}

// The front-most frame: a top-level overlapped window.
HWND frameWindow() {
    for (HWND hwnd : desktopWindow().children) {
        const Window* window = findWindow(hwnd);
        if (window != nullptr && isHostFramed(*window)) return hwnd;
    }
    return 0;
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
    const std::vector<HWND> topLevel = desktopWindow().children;
    for (HWND hwnd : topLevel) {
        const Window* window = findWindow(hwnd);
        if (window != nullptr && isHostFramed(*window)) SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    }
    PostQuitMessage(0);
}

void deliverDeferredClose() {
    if (!closeDeferred()) return;
    closeDeferred() = false;
    requestHostClose();
}

void followHostSize() {
    const RECT screen = desktopWindow().rect;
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

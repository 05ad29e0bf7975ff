// The non-client parts of a window: frame, caption with its boxes, menu bar and scroll bars,
// and the client area they leave. All rectangles are in window coordinates (0, 0 is the
// window's top-left corner).
#pragma once

#include "user/windows/window_table.h"

struct NonClientLayout {
    int frame = 0; // thickness of the frame on every side
    RECT caption{};
    RECT systemMenuBox{};
    RECT minimizeBox{};
    RECT maximizeBox{};
    RECT menuBar{};
    RECT verticalScrollBar{};
    RECT horizontalScrollBar{};
    RECT client{};
};

// The program's frame: a top-level overlapped window, whose caption and border the host
// draws. It fills the host window.
bool isHostFramed(const Window& window);
bool hasCaption(const Window& window);
NonClientLayout nonClientLayout(const Window& window);
inline RECT clientArea(const Window& window) {
    return nonClientLayout(window).client;
}

// The window rectangle around a client rectangle, as AdjustWindowRect, for a window that
// may have a modal dialog's frame.
void adjustForFrame(RECT& rect, DWORD style, bool modalFrame, bool menu);

// The hit-test code of a point in window coordinates (WM_NCHITTEST's default answer).
int hitTestNonClient(const Window& window, POINT point);

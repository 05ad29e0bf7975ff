/*
 * Keeps the enabled state in the WS_DISABLED bit of a window's style. EnableWindow changes that
 * bit for one window, while isEnabledForInput walks up the parents, so disabling a window blocks
 * its descendants without touching their styles.
 */
#include "user/windows/window_enable.h"

#include "user/windows/window_table.h"
#include "user/windows/window_tree.h"

bool isEnabledForInput(HWND hwnd) {
    for (const Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        if ((window->style & WS_DISABLED) != 0) return false;
    }
    // An unknown handle skips the loop too, and must not count as enabled.
    return findWindow(hwnd) != nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return FALSE;
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // A state that already fits sends no WM_ENABLE.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // A disabled window keeps neither the keys nor the mouse.
        if (isDescendant(hwnd, GetFocus())) SetFocus(0);
        if (isDescendant(hwnd, GetCapture())) ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && (window->style & WS_DISABLED) == 0;
}

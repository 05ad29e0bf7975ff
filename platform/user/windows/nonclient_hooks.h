// What the menus, the scroll bars and window tracking add to the non-client area. Their files
// install these with the system classes (system_classes.cpp); a hook not installed leaves a
// window without a menu bar, with plain scroll bar strips, and not movable by the mouse.
#pragma once

#include <platform/user.h>

struct NonClientHooks {
    // The class menu of a new top-level window, and its end with the window.
    HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
    void (*destroyMenu)(HMENU menu) = nullptr;
    // The height of the menu bar of that width.
    int (*menuBarHeight)(HWND window, HMENU menu, int width) = nullptr;
    // Draws into a window device context (origin at the window's top-left corner).
    void (*paintMenuBar)(HWND window, HDC windowDC, const RECT& bar) = nullptr;
    void (*paintScrollBar)(HWND window, HDC windowDC, bool vertical, const RECT& area) = nullptr;
    // SC_MOUSEMENU (lParam the screen point) and SC_KEYMENU (lParam the character, 0 for the
    // Alt key or F10 alone).
    void (*trackMenu)(HWND window, WPARAM command, LPARAM lParam) = nullptr;
    // A press on a scroll bar (HTHSCROLL or HTVSCROLL) at a screen point.
    void (*trackScrollBar)(HWND window, int hitCode, POINT point) = nullptr;
    // SC_MOVE or SC_SIZE (with the hit code of the border in the low four bits).
    void (*trackMoveOrSize)(HWND window, WPARAM command, POINT point) = nullptr;
};

NonClientHooks& nonClientHooks();

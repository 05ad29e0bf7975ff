// The window table: every window is a record found by its 16-bit handle.
//
// A record is looked up again after every call that may run a window procedure, since the
// procedure may destroy windows; references to records are never kept across such calls.
#pragma once

#include <platform/user.h>

#include "gdi/region.h"

#include <string>
#include <vector>

struct WindowClass;

struct Window {
    HWND handle = 0;
    WindowClass* windowClass = nullptr;
    FARPROC procedure = 0; // a procedure instance
    DWORD style = 0;
    HWND parent = 0; // the desktop for a top-level window
    HWND owner = 0;
    std::vector<HWND> children; // front first
    RECT rect{};                // in the parent's client coordinates
    RECT restoredRect{};        // the place to go back to from minimized or maximized
    std::string title;
    std::vector<BYTE> extraBytes;
    HINSTANCE instance = 0;
    WORD id = 0;        // a child window's id
    HMENU menu = 0;     // a top-level window's menu
    gdi::Region update; // in client coordinates
    bool eraseBackground = false;
    bool frameInvalid = false; // the non-client area waits for WM_NCPAINT
    bool redrawOff = false;    // WM_SETREDRAW FALSE
    bool destroying = false;
    bool captionActive = false; // as WM_NCACTIVATE last said
    bool modalFrame = false; // a dialog made with DS_MODALFRAME: a dialog frame round its caption
};

// nullptr for 0 or a stale handle. A window being destroyed is found until its record is freed.
Window* findWindow(HWND hwnd);
// The screen window, parent of every top-level window; made at the first call.
Window& desktopWindow();
// A new record with a handle no live window has; fresh handles are used before freed ones,
// and freed ones oldest first.
Window& allocateWindow();
void freeWindow(HWND hwnd);
// Every live handle but the desktop's, in no particular order.
std::vector<HWND> liveWindows();

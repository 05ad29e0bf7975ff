/*
 * Titles are read and set by messages to the window's own procedure, which may answer in its own
 * way; storeWindowText is where a title reaches the record.
 */
#include "user/windows/window_text.h"

#include "user/windows/nonclient_layout.h"

#include "display/backend.h"

#include <algorithm>

void storeWindowText(HWND hwnd, LPCSTR text) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    window->title = text != nullptr ? text : "";
    if (isHostFramed(*window)) display::backend().setTitle(window->title.c_str());
    if (hasCaption(*window)) window->frameInvalid = true;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (findWindow(hwnd) == nullptr) return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowText(HWND hwnd, LPSTR text, int maxCount) {
    if (text == nullptr || maxCount <= 0) return 0;
    // A procedure that writes nothing thus leaves an empty string.
    text[0] = '\0';
    // Larger counts are cut to what 16 bits hold: 70000 asks for 65535.
    const WPARAM limit = static_cast<WPARAM>(std::min(maxCount, 0xFFFF));
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, limit, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

/*
 * Owns the window records and hands out their handles, which are indexes into one fixed-size
 * table. allocateWindow and freeWindow create and delete a record, and findWindow turns a handle
 * into a pointer that holds until that window is freed. The desktop has a reserved handle, is made
 * on first use and is never freed.
 */
#include "user/windows/window_table.h"

#include "display/backend.h"

#include <cstdlib>
#include <deque>
#include <memory>

namespace {

constexpr HWND desktopHandle = 1;
constexpr unsigned handleCount = 0x10000;

struct WindowTable {
    std::vector<std::unique_ptr<Window>> records =
        std::vector<std::unique_ptr<Window>>(handleCount);
    unsigned nextFresh = desktopHandle + 1;
    std::deque<HWND> freed; // oldest first
};

WindowTable& table() {
    static WindowTable windows;
    return windows;
}

HWND takeHandle() {
    WindowTable& windows = table();
    // Fresh handles go first, then the one freed longest ago, so a stale handle stays unanswered
    // as long as possible.
    if (windows.nextFresh < handleCount) return static_cast<HWND>(windows.nextFresh++);
    if (windows.freed.empty()) return 0;
    const HWND reused = windows.freed.front();
    windows.freed.pop_front();
    return reused;
}

} // namespace

Window* findWindow(HWND hwnd) {
    // Goes through desktopWindow so that the record exists and has the screen's present size.
    if (hwnd == desktopHandle) return &desktopWindow();
    if (hwnd == 0) return nullptr;
    return table().records[hwnd].get();
}

Window& desktopWindow() {
    std::unique_ptr<Window>& desktop = table().records[desktopHandle];
    if (!desktop) {
        desktop = std::make_unique<Window>();
        desktop->handle = desktopHandle;
        desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    }
    // The screen may have been replaced (a test's headless screen) or resized.
    desktop->rect = display::screen().bounds();
    return *desktop;
}

Window& allocateWindow() {
    const HWND handle = takeHandle();
    // 65,534 windows at once is far past what any program here makes.
    if (handle == 0) std::abort();
    std::unique_ptr<Window>& record = table().records[handle];
    record = std::make_unique<Window>();
    record->handle = handle;
    return *record;
}

void freeWindow(HWND hwnd) {
    // Freeing a handle twice must not queue it twice, or two windows would later share it.
    if (hwnd == desktopHandle || !table().records[hwnd]) return;
    table().records[hwnd].reset();
    table().freed.push_back(hwnd);
}

std::vector<HWND> liveWindows() {
    std::vector<HWND> live;
    const WindowTable& windows = table();
    // Handles from nextFresh on were never given out, so the scan stops there. The desktop is left
    // out.
    for (unsigned handle = desktopHandle + 1; handle < windows.nextFresh; ++handle) {
        if (windows.records[handle]) live.push_back(static_cast<HWND>(handle));
    }
    return live;
}

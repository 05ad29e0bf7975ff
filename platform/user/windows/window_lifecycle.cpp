/*
 * Creates windows and takes them down again. CreateWindow finds the class, makes a hidden record
 * linked to its parent, lets the window refuse through WM_NCCREATE and WM_CREATE, and only then
 * announces its place and shows it. DestroyWindow hides the window, destroys those it owns, then
 * destroys its tree from the children up. Window procedures run during these steps and may destroy
 * windows, so handles are looked up again after messages.
 */
#include "user/windows/window_lifecycle.h"

#include "user/input/focus_capture.h"
#include "user/windows/message_queue.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/window_class.h"
#include "user/windows/window_position.h"
#include "user/windows/window_tree.h"

namespace {
std::vector<DestroyListener>& destroyListeners() {
    // Built on first use, so a listener can be added even while another file's statics are being
    // set up.
    static std::vector<DestroyListener> listeners;
    return listeners;
}

// A default place for a top-level window: a cascade from the screen's corner.
RECT defaultTopLevelRect(int x, int y, int width, int height) {
    const RECT screen = desktopWindow().rect;
    const int step = GetSystemMetrics(SM_CYCAPTION);
    // The offset starts over after eight windows: with 10 on the desktop and a caption 20 high, 10
    // % 8 = 2 steps give 40.
    const int cascade = static_cast<int>(desktopWindow().children.size() % 8) * step;
    // A default x decides for both coordinates, and a default width for both sizes; y and height
    // are then ignored.
    if (x == CW_USEDEFAULT) x = y = cascade;
    if (width == CW_USEDEFAULT) {
        width = (screen.right - screen.left) * 3 / 4;
        height = (screen.bottom - screen.top) * 3 / 4;
    }
    return {x, y, x + width, y + height};
}

RECT initialRect(DWORD style, int x, int y, int width, int height) {
    if ((style & WS_CHILD) != 0) {
        auto orZero = [](int value) { return value == CW_USEDEFAULT ? 0 : value; };
        x = orZero(x);
        y = orZero(y);
        return {x, y, x + orZero(width), y + orZero(height)};
    }
    if ((style & WS_POPUP) == 0) return desktopWindow().rect; // the program's frame
    return defaultTopLevelRect(x, y, width, height);
}

CREATESTRUCT creationRecord(const Window& window, LPCSTR className, LPCSTR windowName,
                            LPVOID param) {
    CREATESTRUCT record{};
    record.lpCreateParams = param;
    record.hInstance = window.instance;
    // The menu argument carries a child's id, as makeRecord stores it, so the record gives back
    // the field that applies.
    record.hMenu = (window.style & WS_CHILD) != 0 ? window.id : window.menu;
    record.hwndParent = (window.style & WS_CHILD) != 0 ? window.parent : window.owner;
    record.x = window.rect.left;
    record.y = window.rect.top;
    record.cx = window.rect.right - window.rect.left;
    record.cy = window.rect.bottom - window.rect.top;
    record.style = static_cast<LONG>(window.style);
    record.lpszName = windowName;
    record.lpszClass = className;
    return record;
}

void giveClassMenu(Window& window) {
    const LPCSTR menuName = classMenuName(*window.windowClass);
    const NonClientHooks& hooks = nonClientHooks();
    // The class menu serves only a top-level window created without a menu of its own.
    if ((window.style & WS_CHILD) != 0 || window.menu != 0 || menuName == nullptr ||
        hooks.loadClassMenu == nullptr) {
        return;
    }
    window.menu = hooks.loadClassMenu(window.windowClass->instance, menuName);
}

Window* makeRecord(WindowClass& windowClass, DWORD style, const RECT& rect, HWND parent, HMENU menu,
                   HINSTANCE instance) {
    Window& window = allocateWindow();
    window.windowClass = &windowClass;
    window.procedure = windowClass.procedure;
    // Shown, minimized or maximized only once it exists.
    window.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window.rect = rect;
    window.restoredRect = rect;
    window.extraBytes.assign(static_cast<std::size_t>(windowClass.windowExtraBytes), 0);
    window.instance = instance;
    const bool child = (style & WS_CHILD) != 0;
    if (child)
        window.id = menu;
    else
        window.menu = menu;
    // An owner is a top-level window, so a parent argument that is itself a child is replaced by
    // the top-level window above it.
    window.owner = child ? 0 : topLevelOf(parent);
    ++windowClass.windowCount;
    giveClassMenu(window);
    // The parent is dereferenced unchecked: CreateWindow has to verify it first.
    linkToParent(window, child ? *findWindow(parent) : desktopWindow(), true);
    return &window;
}

void showAsAsked(HWND hwnd, DWORD style) {
    const bool visible = (style & WS_VISIBLE) != 0;
    if ((style & WS_MINIMIZE) != 0)
        ShowWindow(hwnd, visible ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    else if ((style & WS_MAXIMIZE) != 0 && visible)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // ShowWindow sends messages, and a handler may have destroyed the window.
    if (!visible || !IsWindow(hwnd)) return;
    if ((style & WS_CHILD) != 0)
        setVisible(hwnd, true);
    else
        ShowWindow(hwnd, SW_SHOW);
}

void freeRecord(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    const NonClientHooks& hooks = nonClientHooks();
    if (window->menu != 0 && hooks.destroyMenu != nullptr) hooks.destroyMenu(window->menu);
    unlinkFromParent(*window);
    // Must come before freeWindow: the handle can be given out again, and a later window would
    // receive these messages.
    discardPostedMessages(hwnd);
    --window->windowClass->windowCount;
    freeWindow(hwnd);
}

// Children before their parents, each with WM_DESTROY and then WM_NCDESTROY.
void destroyTree(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    // From here DestroyWindow on this handle returns FALSE, so a WM_DESTROY handler cannot start
    // the destruction a second time.
    window->destroying = true;
    // Copied because each child unlinks itself from the list as it is freed.
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        destroyTree(child);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    for (DestroyListener listener : destroyListeners())
        listener(hwnd);
    freeRecord(hwnd);
}

void destroyOwnedWindows(HWND owner) {
    // The list is a snapshot, and destroying one window may take others on it along, hence the
    // lookup at each step.
    for (HWND hwnd : liveWindows()) {
        const Window* window = findWindow(hwnd);
        if (window != nullptr && window->owner == owner) DestroyWindow(hwnd);
    }
}

} // namespace

void addDestroyListener(DestroyListener listener) {
    destroyListeners().push_back(listener);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass* windowClass = findWindowClass(className);
    if (windowClass == nullptr) return 0;
    const bool child = (style & WS_CHILD) != 0;
    // A child needs an existing parent. A top-level window may have none, but a parent that is
    // given must exist.
    if ((child || parent != 0) && findWindow(parent) == nullptr) return 0;

    const RECT rect = initialRect(style, x, y, width, height);
    const HWND hwnd = makeRecord(*windowClass, style, rect, parent, menu, instance)->handle;
    CREATESTRUCT record = creationRecord(*findWindow(hwnd), className, windowName, param);
    // The stored style lacks the visible, minimized and maximized bits at this point; the window
    // is told the style that was asked for.
    record.style = static_cast<LONG>(style);
    const auto recordParam = reinterpret_cast<LPARAM>(&record);
    // A WM_NCCREATE answer of 0 skips WM_CREATE. Either refusal destroys the window, which still
    // receives WM_DESTROY and WM_NCDESTROY.
    if (SendMessage(hwnd, WM_NCCREATE, 0, recordParam) == 0 ||
        SendMessage(hwnd, WM_CREATE, 0, recordParam) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!IsWindow(hwnd)) return 0;
    announcePlacement(hwnd);
    showAsAsked(hwnd, style);
    return IsWindow(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || window->destroying || hwnd == desktopWindow().handle) return FALSE;
    // Hidden first, while its place and parent are still known, so that the area it covered can be
    // repainted.
    setVisible(hwnd, false);
    releaseFocusAndCaptureOf(hwnd);
    destroyOwnedWindows(hwnd);
    destroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return findWindow(hwnd) != nullptr;
}

// The MDI client: the window of class "MDIClient" that holds the MDI children.
#include "user/mdi/mdi_classes.h"

#include "user/input/move_size_tracking.h"
#include "user/mdi/icon_title.h"
#include "user/mdi/mdi_activation.h"
#include "user/mdi/mdi_arrangement.h"
#include "user/mdi/mdi_icons.h"
#include "user/mdi/mdi_maximized.h"
#include "user/mdi/mdi_registry.h"
#include "user/mdi/mdi_window_list.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/window_class.h"
#include "user/windows/window_lifecycle.h"

#include <platform/gdi.h>
#include <platform/resource.h>

namespace {

// A child always has the frame of one: caption, system menu, boxes and a thick frame.
constexpr DWORD childFrameStyles = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                   WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Of the styles asked for, only these reach CreateWindow; WS_MINIMIZE and WS_MAXIMIZE are carried
// out by ShowWindow once the child is recorded.
constexpr DWORD askedStyles = WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;

// Creates the window first and records it afterwards, so a child that fails to be created leaves
// no entry behind. Answers 0 when there is no child in the end.
HWND createChild(HWND client, const MDICREATESTRUCT* creation) {
    MdiClient* record = findMdiClient(client);
    if (record == nullptr || creation == nullptr) return 0;
    RECT area;
    GetClientRect(client, &area);
    const bool placedByDefault = creation->x == CW_USEDEFAULT || creation->y == CW_USEDEFAULT;
    const RECT place = defaultChildRect(area, *creation, record->defaultPlacements);
    // Counted before the window is created, so a child made while this one is being created takes
    // the next step. A default size alone does not count.
    if (placedByDefault) ++record->defaultPlacements;
    // The caller's structure is left alone; the child receives this copy, with the place and size
    // it really gets.
    MDICREATESTRUCT given = *creation;
    given.x = place.left;
    given.y = place.top;
    given.cx = place.right - place.left;
    given.cy = place.bottom - place.top;
    // Ids run on without gaps: with a first id of 100 and two children, the new one gets 102.
    // forgetChild keeps it so.
    const auto id = static_cast<HMENU>(record->firstChildId + record->children.size());
    const DWORD style = childFrameStyles | (static_cast<DWORD>(creation->style) & askedStyles);
    const HWND child = CreateWindow(creation->szClass, creation->szTitle, style, given.x, given.y,
                                    given.cx, given.cy, client, id, creation->hOwner, &given);
    if (child == 0) return 0;
    // Creating the window runs the child's own code, which may have removed the client, so its
    // record is looked up again.
    if ((record = findMdiClient(client)) == nullptr) {
        DestroyWindow(child);
        return 0;
    }
    MdiChild added;
    added.window = child;
    record->children.push_back(added);
    refreshWindowList(client);
    const auto asked = static_cast<DWORD>(creation->style);
    if ((asked & WS_MINIMIZE) != 0) {
        // A child created as an icon is not activated.
        ShowWindow(child, SW_SHOWMINNOACTIVE);
        return IsWindow(child) ? child : 0;
    }
    ShowWindow(child, (asked & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED : SW_SHOW);
    activateChild(client, child);
    // Showing and activating send messages, in answer to which the child may have been destroyed.
    return IsWindow(child) ? child : 0;
}

void destroyChild(HWND client, HWND child) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr || clientOfChild(child) != record) return;
    // The activation is handed on while the child still exists, so it hears of losing it;
    // forgetChild then finds it no longer active.
    if (record->active == child) activateChild(client, successorOf(client, child));
    DestroyWindow(child);
}

// Serves both WM_MDIMAXIMIZE and WM_MDIRESTORE. A window that is not this client's child is
// ignored.
void showChild(HWND client, HWND child, int command) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr || clientOfChild(child) != record) return;
    ShowWindow(child, command);
    activateChild(client, child);
}

LRESULT activeChildAnswer(HWND client) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr) return 0;
    const WORD maximized = record->active != 0 && record->maximized == record->active ? 1 : 0;
    // The low word is the active child, the high word 1 when that child is maximized.
    return MAKELONG(record->active, maximized);
}

void clientSized(HWND client, int height) {
    MdiClient* record = findMdiClient(client);
    if (record == nullptr) return;
    // A negative lastHeight means that no height is known yet, so the first size moves no icons.
    // Growing from 300 to 340 gives a change of 40.
    const int change = record->lastHeight >= 0 ? height - record->lastHeight : 0;
    record->lastHeight = height;
    if (change != 0) keepIconsAtBottom(client, change);
    refitMaximizedChild(client);
}

void focusActiveChild(HWND client) {
    const MdiClient* record = findMdiClient(client);
    // The client passes the focus on to its active child, but not to a hidden one.
    if (record != nullptr && record->active != 0 && IsWindowVisible(record->active))
        SetFocus(record->active);
}

LRESULT MDICLIENTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const auto* given = static_cast<const CLIENTCREATESTRUCT*>(creation->lpCreateParams);
        // A client created without the structure gets no window menu, and its child ids start at
        // 0.
        addMdiClient(hwnd, given != nullptr ? *given : CLIENTCREATESTRUCT{0, 0});
        return 0;
    }
    case WM_MDICREATE:
        return createChild(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam));
    case WM_MDIDESTROY:
        destroyChild(hwnd, wParam);
        return 0;
    case WM_MDIACTIVATE:
        activateChild(hwnd, wParam);
        return 0;
    case WM_MDIGETACTIVE:
        return activeChildAnswer(hwnd);
    case WM_MDIMAXIMIZE:
        showChild(hwnd, wParam, SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        showChild(hwnd, wParam, SW_RESTORE);
        return 0;
    case WM_MDINEXT:
        activateNextChild(hwnd, wParam, lParam != 0);
        return 0;
    case WM_MDICASCADE:
        cascadeChildren(hwnd);
        return TRUE;
    case WM_MDITILE:
        tileChildren(hwnd, wParam);
        return TRUE;
    case WM_MDIICONARRANGE:
        arrangeIcons(hwnd);
        return 0;
    case WM_SIZE:
        // WM_SIZE carries the new height in the high word.
        clientSized(hwnd, HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_SETFOCUS:
        focusActiveChild(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A child that goes leaves its id to the next one and, when it was active, its activation to
// the child behind it; a title that goes is forgotten by its icon.
void forgetChild(HWND client, HWND child) {
    childNoLongerMaximized(child);
    MdiClient* record = findMdiClient(client);
    if (record == nullptr) return;
    std::erase_if(record->children, [child](const MdiChild& c) { return c.window == child; });
    // The children behind the one removed move up: of 100, 101 and 102, losing 101 turns 102 into
    // 101. That leaves the id createChild computes next unused.
    for (std::size_t i = 0; i < record->children.size(); ++i) {
        SetWindowWord(record->children[i].window, GWW_ID,
                      static_cast<WORD>(record->firstChildId + i));
    }
    const bool wasActive = record->active == child;
    // Cleared first, so that activateChild sees no previous child and sends nothing to the window
    // being destroyed.
    if (wasActive) record->active = 0;
    // When the client itself is going, no successor is activated.
    if (wasActive && isLiveWindow(client)) activateChild(client, successorOf(client, child));
    refreshWindowList(client);
}

// Hears of each window destroyed, MDI or not, and acts only on a client, a child or an icon's
// title.
void forgetMdiWindow(HWND hwnd) {
    if (findMdiClient(hwnd) != nullptr) {
        removeMdiClient(hwnd);
    } else if (clientOfChild(hwnd) != nullptr) {
        forgetChild(GetParent(hwnd), hwnd);
    } else if (MdiChild* icon = childWithIconTitle(hwnd)) {
        // Without this, a later activation or renaming would place a window that no longer exists.
        icon->title = 0;
    }
}

void registerClientClass() {
    WNDCLASS windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = MDICLIENTPROC;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = "MDIClient";
    registerSystemClass(windowClass);
}

} // namespace

void registerMdiClasses() {
    static bool registered = false;
    // Running the rest twice would add the destroy listener a second time.
    if (registered) return;
    registered = true;
    registerClientClass();
    registerIconTitleClass();
    // From here on, moves and sizes that start in a window's non-client area reach the outline
    // tracking through this hook.
    nonClientHooks().trackMoveOrSize = trackMoveOrSize;
    addDestroyListener(forgetMdiWindow);
}

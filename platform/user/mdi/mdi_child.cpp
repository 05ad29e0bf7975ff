// DefMDIChildProc: what an MDI child does with the messages its procedure passes on.
#include "user/mdi/icon_title.h"
#include "user/mdi/mdi_activation.h"
#include "user/mdi/mdi_icons.h"
#include "user/mdi/mdi_maximized.h"
#include "user/mdi/mdi_registry.h"
#include "user/mdi/mdi_window_list.h"

#include <platform/mdi.h>

namespace {

// An icon asks the child whether it may open.
bool mayOpen(HWND child) {
    return !IsIconic(child) || SendMessage(child, WM_QUERYOPEN, 0, 0) != 0;
}

void sizeChanged(HWND child, WPARAM kind) {
    if (kind == SIZEICONIC) {
        childNoLongerMaximized(child);
        childMinimized(child);
        return;
    }
    childOpened(child);
    if (kind == SIZEFULLSCREEN)
        childMaximized(child);
    else
        childNoLongerMaximized(child);
}

void renamed(HWND child) {
    refreshWindowList(GetParent(child));
    iconRenamed(child);
    maximizedChildRenamed(child);
}

// The commands that go through the client; false for those DefWindowProc carries out (close,
// move and size, the system menu).
bool systemCommand(HWND child, WPARAM wParam, LPARAM lParam) {
    const HWND client = GetParent(child);
    const WPARAM command = wParam & 0xFFF0;
    switch (command) {
    case SC_MINIMIZE:
        ShowWindow(child, SW_MINIMIZE);
        return true;
    case SC_MAXIMIZE:
        if (mayOpen(child)) SendMessage(client, WM_MDIMAXIMIZE, child, 0);
        return true;
    case SC_RESTORE:
        if (mayOpen(child)) SendMessage(client, WM_MDIRESTORE, child, 0);
        return true;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
        SendMessage(client, WM_MDINEXT, child, command == SC_PREVWINDOW ? 1 : 0);
        return true;
    case SC_KEYMENU:
        // Alt and minus opens the child's own system menu; the rest is the frame's menu bar.
        if (lParam == '-') return false;
        SendMessage(GetParent(client), WM_SYSCOMMAND, wParam, lParam);
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (clientOfChild(hwnd) == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEACTIVATE:
        activateChild(GetParent(hwnd), hwnd);
        break; // the client and the frame have their say
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
        activateChild(GetParent(hwnd), hwnd);
        return 0;
    case WM_SIZE:
        sizeChanged(hwnd, wParam);
        return 0;
    case WM_MOVE:
        childMoved(hwnd);
        return 0;
    case WM_GETMINMAXINFO:
        setMaximizedLimits(hwnd, *reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        if (systemCommand(hwnd, wParam, lParam)) return 0;
        break;
    case WM_CLOSE:
        SendMessage(GetParent(hwnd), WM_MDIDESTROY, hwnd, 0);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        renamed(hwnd);
        return result;
    }
    case WM_ERASEBKGND:
        if (!IsIconic(hwnd)) break;
        eraseIcon(hwnd, static_cast<HDC>(wParam));
        return 1;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// DefFrameProc and TranslateMDISysAccel: the frame's side of the MDI.
#include "user/mdi/mdi_activation.h"
#include "user/mdi/mdi_maximized.h"
#include "user/mdi/mdi_registry.h"
#include "user/windows/window_enable.h"
#include "user/windows/window_tree.h"

#include <platform/menu.h>

namespace {

// WM_COMMAND ids from this value up may be commands of the maximized child's system menu;
// SC_RESTORE, 0xF120, is one of them.
constexpr WPARAM firstSystemCommand = 0xF000;

// A window list item activates its child; an icon asked WM_QUERYOPEN opens too.
bool chooseFromWindowList(HWND client, WPARAM id) {
    const MdiClient* record = findMdiClient(client);
    // Ids follow the order of the records without gaps: with firstChildId 100 and three children,
    // 100 to 102 choose a child and 103 is refused.
    if (record == nullptr || id < record->firstChildId ||
        id >= record->firstChildId + record->children.size()) {
        return false;
    }
    // Copied out first, because activation may run window procedures that change the list; the
    // record is not touched after this line.
    const HWND child = record->children[id - record->firstChildId].window;
    activateChild(client, child);
    if (IsIconic(child) && SendMessage(child, WM_QUERYOPEN, 0, 0) != 0)
        SendMessage(client, WM_MDIRESTORE, child, 0);
    return true;
}

// The maximized child's system menu and Restore are items of the frame's menu bar.
bool passToMaximizedChild(HWND client, WPARAM command, LPARAM lParam) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr || record->maximized == 0 || command < firstSystemCommand) return false;
    SendMessage(record->maximized, WM_SYSCOMMAND, command, lParam);
    return true;
}

bool isKeyDown(int virtualKey) {
    // GetKeyState returns a SHORT whose top bit means down, so a held key reads as negative.
    return GetKeyState(virtualKey) < 0;
}

// The system command a key stands for; 0 when none.
WPARAM systemCommandOfKey(const MSG& msg) {
    // Bit 29 of a key message's lParam is set while Alt is held.
    const bool alt = (static_cast<DWORD>(msg.lParam) & (1u << 29)) != 0;
    const bool control = isKeyDown(VK_CONTROL);
    if (control && !alt && msg.wParam == VK_F4) return SC_CLOSE;
    if (control && !alt && msg.wParam == VK_F6)
        return isKeyDown(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    // Alt+minus, on the main keys or the numeric pad, stands for opening the child's own system
    // menu.
    if (alt && !control && (msg.wParam == VK_OEM_MINUS || msg.wParam == VK_SUBTRACT))
        return SC_KEYMENU;
    return 0;
}

bool grayedInSystemMenu(HWND child, WPARAM command) {
    const UINT state = GetMenuState(GetSystemMenu(child, FALSE), command, MF_BYCOMMAND);
    // GetMenuState answers -1 for a missing item. With all bits set it would pass for grayed, so
    // it is ruled out first and the command still goes to the child.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

} // namespace

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
    if (findMdiClient(mdiClient) != nullptr) {
        switch (message) {
        case WM_COMMAND:
            // The window list is asked first, so an id that belongs to a listed child selects that
            // child even when it lies in the range of system commands.
            if (chooseFromWindowList(mdiClient, wParam) ||
                passToMaximizedChild(mdiClient, wParam, lParam)) {
                return 0;
            }
            break;
        case WM_SIZE:
            // A minimized frame leaves the client's size alone, so its children are not laid out
            // again for an icon.
            if (wParam != SIZEICONIC) {
                MoveWindow(mdiClient, 0, 0, LOWORD(static_cast<DWORD>(lParam)),
                           HIWORD(static_cast<DWORD>(lParam)), TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(mdiClient);
            return 0;
        case WM_SETTEXT:
            // While the frame's title is kept apart, DefWindowProc must not see the text: it would
            // store it without the child's name.
            if (keepFrameTitle(mdiClient, reinterpret_cast<LPCSTR>(lParam))) return TRUE;
            break;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND mdiClient, MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    const MdiClient* record = findMdiClient(mdiClient);
    if (record == nullptr || record->active == 0) return FALSE;
    const HWND active = record->active;
    // Keys typed in another top-level window, such as a dialog, are left alone, and so are all
    // keys while the active child can't take input.
    if (topLevelOf(msg->hwnd) != topLevelOf(mdiClient) || !isEnabledForInput(active)) return FALSE;
    const WPARAM command = systemCommandOfKey(*msg);
    if (command == 0) return FALSE;
    if (command == SC_KEYMENU) {
        SendMessage(active, WM_SYSCOMMAND, SC_KEYMENU, '-');
    } else if (!grayedInSystemMenu(active, command)) {
        SendMessage(active, WM_SYSCOMMAND, command, 0);
    }
    return TRUE;
}

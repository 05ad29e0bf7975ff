// DefWindowProc: what a window does with a message its procedure passes on.
#include "user/input/input_routing.h"
#include "user/painting/system_colour_brushes.h"
#include "user/windows/coordinates.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_class.h"
#include "user/windows/window_frame.h"
#include "user/windows/window_text.h"
#include "user/windows/window_tree.h"

#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>
#include <cstring>

namespace {

// Each half is a signed 16-bit number: without the cast to int16_t, a point just left of the
// screen, 0xFFFE, would be 65534 instead of -2.
POINT pointOf(LPARAM lParam) {
    return {static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

LRESULT copyTitle(const Window& window, WPARAM limit, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    // A limit of 0 has to leave here, because limit - 1 below would wrap around to a huge length.
    if (buffer == nullptr || limit == 0) return 0;
    // The limit counts the closing zero, the result does not: "Button" with a limit of 5 is stored
    // as "Butt" and gives 4.
    const std::size_t length = std::min<std::size_t>(window.title.size(), limit - 1u);
    std::memcpy(buffer, window.title.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT eraseBackground(const Window& window, HDC hdc) {
    const HBRUSH brush = window.windowClass->background;
    // The 0 tells BeginPaint that nothing was erased, and it passes that on as fErase.
    if (brush == 0) return 0;
    RECT client;
    GetClientRect(window.handle, &client);
    // The whole client area is filled; during BeginPaint the device context's clip keeps this to
    // the part being painted.
    FillRect(hdc, &client, brush);
    return 1;
}

HCURSOR cursorForBorder(int hitCode) {
    switch (hitCode) {
    case HTLEFT:
    case HTRIGHT:
        return LoadCursor(0, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
        return LoadCursor(0, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return LoadCursor(0, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return LoadCursor(0, IDC_SIZENESW);
    default:
        return LoadCursor(0, IDC_ARROW);
    }
}

// The parent may set the cursor for its children; the client area shows the class cursor.
LRESULT setCursor(const Window& window, WPARAM wParam, LPARAM lParam) {
    if ((window.style & WS_CHILD) != 0 &&
        SendMessage(window.parent, WM_SETCURSOR, wParam, lParam) != 0) {
        return TRUE;
    }
    // The low word is the hit code, signed because HTERROR is negative; the high word is the mouse
    // message that led here.
    const int hitCode = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const UINT mouseMessage = HIWORD(static_cast<DWORD>(lParam));
    if (hitCode == HTERROR) {
        // Only a press or the like beeps; merely moving over such a window stays silent.
        if (mouseMessage != WM_MOUSEMOVE) MessageBeep(0);
        return FALSE;
    }
    if (hitCode == HTCLIENT) {
        // Without a class cursor the shape is left alone, for the window to set itself.
        if (window.windowClass->cursor == 0) return FALSE;
        SetCursor(window.windowClass->cursor);
        return TRUE;
    }
    SetCursor(cursorForBorder(hitCode));
    return FALSE;
}

LRESULT mouseActivate(const Window& window, WPARAM wParam, LPARAM lParam) {
    if ((window.style & WS_CHILD) != 0) {
        const LRESULT parentAnswer = SendMessage(window.parent, WM_MOUSEACTIVATE, wParam, lParam);
        // Any answer but 0 from the parent is final. Where nested children all pass the message
        // on, it climbs to the first window without WS_CHILD, and that answer comes back down.
        if (parentAnswer != 0) return parentAnswer;
    }
    return MA_ACTIVATE;
}

// A press on the non-client area becomes the system command it stands for.
void nonClientPress(HWND hwnd, int hitCode, LPARAM lParam) {
    // Stays 0 for hit codes that stand for no command, and then nothing is sent.
    WPARAM command = 0;
    switch (hitCode) {
    case HTCAPTION:
        // The low four bits of a system command are free for details; here they tell a move begun
        // with the mouse on the caption. systemCommand masks them off to recognise the command.
        command = SC_MOVE | HTCAPTION;
        break;
    case HTSYSMENU:
    case HTMENU:
        command = SC_MOUSEMENU;
        break;
    case HTMINBUTTON:
        command = SC_MINIMIZE;
        break;
    case HTMAXBUTTON:
        command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
        break;
    case HTHSCROLL:
        command = SC_HSCROLL;
        break;
    case HTVSCROLL:
        command = SC_VSCROLL;
        break;
    default:
        if (hitCode >= HTLEFT && hitCode <= HTBOTTOMRIGHT) {
            // The low bits name the edge or corner to drag: HTLEFT gives 1 and HTBOTTOMRIGHT,
            // seven codes on, gives 8.
            command = SC_SIZE | static_cast<WPARAM>(hitCode - HTLEFT + 1);
        }
        break;
    }
    if (command != 0) SendMessage(hwnd, WM_SYSCOMMAND, command, lParam);
}

void nonClientDoubleClick(const Window& window, int hitCode, LPARAM lParam) {
    if (hitCode == HTSYSMENU) {
        SendMessage(window.handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
    } else if (hitCode == HTCAPTION && (window.style & WS_MINIMIZE) != 0) {
        SendMessage(window.handle, WM_SYSCOMMAND, SC_RESTORE, lParam);
    } else if (hitCode == HTCAPTION && (window.style & WS_MAXIMIZEBOX) != 0) {
        const WPARAM command = IsZoomed(window.handle) ? SC_RESTORE : SC_MAXIMIZE;
        SendMessage(window.handle, WM_SYSCOMMAND, command, lParam);
    }
}

void systemCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const NonClientHooks& hooks = nonClientHooks();
    // Drops the detail bits, so that SC_MOVE | HTCAPTION, 0xF012, is matched as SC_MOVE, 0xF010.
    const WPARAM command = wParam & 0xFFF0;
    switch (command) {
    case SC_CLOSE:
        // Sent as a message rather than destroying the window here, so that its procedure can
        // refuse or ask first.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    case SC_RESTORE:
        // An icon asks whether it may open.
        if (!IsIconic(hwnd) || SendMessage(hwnd, WM_QUERYOPEN, 0, 0) != 0) {
            ShowWindow(hwnd, SW_RESTORE);
        }
        break;
    case SC_MOVE:
    case SC_SIZE:
        // The unmasked wParam goes along, as its low bits say what is dragged. A hook may be null,
        // and then the command does nothing.
        if (hooks.trackMoveOrSize != nullptr) hooks.trackMoveOrSize(hwnd, wParam, pointOf(lParam));
        break;
    case SC_HSCROLL:
    case SC_VSCROLL:
        if (hooks.trackScrollBar != nullptr) {
            // The hook is told the bar by hit code, so the command is turned back into the one
            // nonClientPress started from.
            hooks.trackScrollBar(hwnd, command == SC_HSCROLL ? HTHSCROLL : HTVSCROLL,
                                 pointOf(lParam));
        }
        break;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
        // With no menu hook, only a key command carrying a character beeps: WM_SYSCHAR sends the
        // character in lParam, while Alt alone and F10 send 0.
        if (hooks.trackMenu != nullptr)
            hooks.trackMenu(hwnd, command, lParam);
        else if (command == SC_KEYMENU && lParam != 0)
            MessageBeep(0);
        break;
    default:
        break;
    }
}

void systemKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
    // Bit 29 of a key message is set while Alt is down. It has to be tested, since WM_SYSKEYDOWN
    // can also come without Alt, when no window has the focus.
    const bool altHeld = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
    // The focus may be in a control, so the command goes to the top-level window around it.
    if (key == VK_F4 && altHeld) SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Alt let go with no other key pressed while it was held, or F10, opens the menu bar.
void systemKeyUp(HWND hwnd, WPARAM key) {
    const bool opensMenu = key == VK_F10 || (key == VK_MENU && isAltLetGoAlone());
    if (opensMenu) SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

LRESULT controlColours(WPARAM hdc, LPARAM lParam) {
    const bool scrollBar = HIWORD(static_cast<DWORD>(lParam)) == CTLCOLOR_SCROLLBAR;
    SetBkColor(static_cast<HDC>(hdc), GetSysColor(COLOR_WINDOW));
    SetTextColor(static_cast<HDC>(hdc), GetSysColor(COLOR_WINDOWTEXT));
    // Scroll bars get their own brush; every other kind of control shares the window colour. The
    // brush belongs to the shared table, so the receiver must not delete it.
    return systemColourBrush(scrollBar ? COLOR_SCROLLBAR : COLOR_WINDOW);
}

LRESULT handleText(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // The title given at creation is stored by this message, so a procedure that handles
        // WM_NCCREATE without passing it on has to set its own. TRUE lets the creation go on.
        storeWindowText(window.handle, reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName);
        return TRUE;
    case WM_SETTEXT:
        storeWindowText(window.handle, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyTitle(window, wParam, lParam);
    default: // WM_GETTEXTLENGTH
        // Without the closing zero: a buffer for WM_GETTEXT needs one more byte than this.
        return static_cast<LRESULT>(window.title.size());
    }
}

LRESULT handleNonClient(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        // The message carries a screen point, while the hit test wants it relative to the window's
        // corner.
        return hitTestNonClient(window, backFrom(pointOf(lParam), windowOrigin(window)));
    case WM_NCPAINT:
        paintWindowFrame(window.handle);
        return 0;
    case WM_NCACTIVATE:
        window.captionActive = wParam != FALSE;
        // The frame is only marked here; paintWaitingFrame sends the WM_NCPAINT later, when
        // painting gets round to this window.
        if (hasCaption(window)) window.frameInvalid = true;
        return TRUE;
    case WM_NCLBUTTONDOWN:
        nonClientPress(window.handle, static_cast<int>(wParam), lParam);
        return 0;
    default: // WM_NCLBUTTONDBLCLK
        nonClientDoubleClick(window, static_cast<int>(wParam), lParam);
        return 0;
    }
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = findWindow(hwnd);
    // A handle without a record, such as that of a destroyed window, is answered with 0 for every
    // message.
    if (window == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return handleText(*window, message, wParam, lParam);
    case WM_NCHITTEST:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return handleNonClient(*window, message, wParam, lParam);
    case WM_PAINT: {
        // Nothing is drawn, but the pair is needed: BeginPaint empties the update region and has
        // the background erased. Otherwise nextWindowToPaint would keep finding this window.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(*window, static_cast<HDC>(wParam));
    case WM_SETREDRAW:
        // Only the flag changes. Switching redraw on again invalidates nothing by itself; what was
        // invalidated meanwhile simply becomes due.
        window->redrawOff = wParam == FALSE;
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    // Agrees by default. For WM_QUERYOPEN this is the answer that lets SC_RESTORE open an icon.
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_SETCURSOR:
        return setCursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return mouseActivate(*window, wParam, lParam);
    // The high word of lParam is nonzero for a minimized window. Focus already inside one of the
    // window's children stays there.
    case WM_ACTIVATE:
        // The activated window takes the keys unless it is an icon.
        if (wParam != WA_INACTIVE && HIWORD(static_cast<DWORD>(lParam)) == 0 &&
            !IsChild(hwnd, GetFocus())) {
            SetFocus(hwnd);
        }
        return 0;
    case WM_CTLCOLOR:
        return controlColours(wParam, lParam);
    case WM_SYSCOMMAND:
        systemCommand(hwnd, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        systemKeyDown(hwnd, wParam, lParam);
        return 0;
    case WM_SYSKEYUP:
        systemKeyUp(hwnd, wParam);
        return 0;
    case WM_SYSCHAR:
        // The typed character travels as lParam, so that the menu hook can find the menu it
        // belongs to.
        SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    default:
        return 0;
    }
}

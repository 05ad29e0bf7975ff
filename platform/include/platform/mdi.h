// The multiple-document interface: a frame window whose client area holds an MDI client
// (class "MDIClient"), which holds the document windows, its children.
//
// The client keeps its children in the order of their ids: the first has the id the client
// was created with, the next that id + 1, and so on; when one goes, those after it move up.
// The same ids name the children's items in the window list, a separator and one item per
// child appended to the popup the client was given ("&1 title", "&2 title"...), the active
// child's checked. Exactly one child is active (none when there are none): its caption is
// drawn active, it has the focus, and it is in front of the others.
//
// A child is created with a caption, a system menu box, minimize and maximize boxes and a
// thick frame, whatever style is asked for. Minimized, it becomes an icon along the bottom of
// the client: its class icon (a class without one paints its own in WM_PAINT while IsIconic)
// with an icon title window of class "#32772" below it, a child of the client owned by the
// icon (GW_OWNER). A double click on either asks the child WM_QUERYOPEN (0 keeps it an icon)
// and opens it; either can be dragged. Maximized, a child fills the client with its caption
// out of sight; the frame's menu bar then holds its system menu as the first item and its
// Restore command as the last, and the frame's title gets " - [child's title]".
//
// A child's procedure passes what it does not handle to DefMDIChildProc, WM_SIZE, WM_MOVE,
// WM_SETFOCUS, WM_SYSCOMMAND, WM_GETMINMAXINFO and WM_SETTEXT included, even when it acts on
// them itself; the frame's passes to DefFrameProc.
#pragma once

#include "user.h"

// The creation data of an MDI client (lpCreateParams of its CreateWindow).
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu; // the popup that gets the window list; 0 for none
    UINT idFirstChild; // the id of the first child, and of its window list item
};

// WM_MDICREATE's lParam. The child's WM_CREATE finds it in lpCreateParams of its
// CREATESTRUCT, with the place and size the child was given.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    // CW_USEDEFAULT for x or y: the next step of a cascade from the client's top-left corner;
    // for cx or cy: three quarters of the client's width or height.
    int x;
    int y;
    int cx;
    int cy;
    LONG style; // WS_MINIMIZE, WS_MAXIMIZE, WS_HSCROLL, WS_VSCROLL; the frame styles are given
    LPARAM lParam;
};

// Messages to the MDI client:
// - WM_MDICREATE (lParam an MDICREATESTRUCT): creates, shows and activates a child (a
//   minimized one stays inactive) and answers it; 0 when it could not be made.
// - WM_MDIDESTROY (wParam the child): destroys it; the child behind it becomes active.
// - WM_MDIACTIVATE (wParam the child): activates it. Each child hears of its change as
//   WM_MDIACTIVATE too, the one losing the activation first: wParam TRUE for the child
//   activated, FALSE for the one deactivated, lParam's low word the child activated, its
//   high word the one deactivated.
// - WM_MDIGETACTIVE: the active child in the low word, 1 in the high word when it is
//   maximized.
// - WM_MDIMAXIMIZE, WM_MDIRESTORE (wParam the child): maximizes or restores and activates it.
//   While a child is maximized, the one activated next takes its place maximized.
// - WM_MDINEXT (wParam the child, 0 the active one; lParam 0 for the next, else the previous):
//   the next activates the child behind it and sends it to the back; the previous activates
//   the child at the back.
// - WM_MDICASCADE and WM_MDITILE (wParam MDITILE_VERTICAL or MDITILE_HORIZONTAL) arrange the
//   open children above the row of icons, the active one in front (cascade) or first (tile).
// - WM_MDIICONARRANGE lines the icons up along the bottom, in the order of the children.
constexpr WPARAM MDITILE_VERTICAL = 0;   // side by side, in columns
constexpr WPARAM MDITILE_HORIZONTAL = 1; // one above another, in rows

// What the frame's procedure does not handle: WM_SIZE (not minimized) gives the client the
// whole client area; WM_COMMAND with a window list id activates that child (an icon asked
// WM_QUERYOPEN opens too), and one of SC_ goes to a maximized child as WM_SYSCOMMAND;
// WM_SETFOCUS passes the focus on to the active child. Everything else goes to DefWindowProc.
// mdiClient 0 makes it DefWindowProc.
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);

// What a child's procedure does not handle: activation when it is clicked or gets the focus;
// the system commands (minimize, maximize, restore, next, close, move and size); WM_CLOSE
// destroys it through the client; WM_GETMINMAXINFO sets the maximized size and place (the
// tracking limits are left as the procedure set them); its icon and title follow it.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The keys of the active child's system menu, for the message loop before the accelerators:
// Control+F4 closes it (SC_CLOSE), Control+F6 activates the next (SC_NEXTWINDOW) and
// Control+Shift+F6 the previous, Alt+minus opens its system menu. TRUE when the key was one
// of them (sent unless the system menu grays its command); the message is then not to be
// dispatched.
BOOL TranslateMDISysAccel(HWND mdiClient, MSG* msg);

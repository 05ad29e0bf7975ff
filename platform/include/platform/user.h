// Windows: classes, creation and destruction, words and longs, messages and the queue,
// painting, geometry, input, focus, capture, enabled state and cursors.
//
// One thread, one queue. Coordinates are screen pixels, a window's position is relative to
// its parent's client area (the screen for a top-level window), and a client coordinate is
// relative to the window's client area. A top-level overlapped window is the program's frame:
// it fills the host window, follows its size, and leaves its caption and border to the host.
#pragma once

#include "keys.h"
#include "program.h"
#include "types.h"

// --- Messages --------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The wheel, sent to the focus window: wParam is the turn as a signed 16-bit value, +120
// (WHEEL_DELTA) per step away from the user; lParam the mouse's screen position.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_USER = 0x0400;

constexpr int WHEEL_DELTA = 120;

// WM_SIZE's wParam.
constexpr WPARAM SIZENORMAL = 0;
constexpr WPARAM SIZEICONIC = 1;
constexpr WPARAM SIZEFULLSCREEN = 2;

// WM_ACTIVATE's wParam.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE's answers.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_CTLCOLOR: the control's kind in lParam's high word (its handle in the low word).
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// Mouse messages' wParam: the buttons and keys held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_NCHITTEST's answers.
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTGROWBOX = 4;
constexpr int HTSIZE = HTGROWBOX;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTREDUCE = HTMINBUTTON;
constexpr int HTMAXBUTTON = 9;
constexpr int HTZOOM = HTMAXBUTTON;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
constexpr int HTBORDER = 18;

// WM_SYSCOMMAND's wParam (the low four bits are the system's own).
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// --- Styles ------------------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000; // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001; // repaint all of it when its height changes
constexpr UINT CS_HREDRAW = 0x0002; // ... when its width changes
constexpr UINT CS_DBLCLKS = 0x0008; // double clicks in the client area become *DBLCLK
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// --- Classes -----------------------------------------------------------------------------------
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground; // a brush, or a system colour index + 1 (COLOR_WINDOW + 1)
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The class procedure is kept as a procedure instance, so GetClassLong(GCL_WNDPROC) and a new
// window's GetWindowLong(GWL_WNDPROC) answer a 32-bit value. FALSE when a class of that name
// (compared without regard to case) exists already.
BOOL RegisterClass(const WNDCLASS* windowClass);
// FALSE while a window of the class exists.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// The class name as registered; answers its length, at most maxCount - 1 characters copied.
int GetClassName(HWND hwnd, LPSTR className, int maxCount);

constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;
// A non-negative index reads the class extra bytes at that byte offset.
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value); // answers the previous value
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// --- Creation and destruction ------------------------------------------------------------------
// For x and y: the system places the window; for width and height: the system sizes it. A
// child window given it gets 0.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};

// WM_NCCREATE and then WM_CREATE reach the new window with a CREATESTRUCT pointer in lParam;
// WM_NCCREATE answering 0 or WM_CREATE answering -1 destroys it and CreateWindow answers 0.
// Then WM_SIZE and WM_MOVE follow. For a child window menu is its id; a top-level window
// without one gets its class menu.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// The window's children (and the windows it owns) go first; each window gets WM_DESTROY and
// then WM_NCDESTROY. A handle is reused only long after it was freed.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// --- Relations -----------------------------------------------------------------------------------
// A child window's parent; for a top-level window its owner (0 when none).
HWND GetParent(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd); // hwnd descends from parent
// The screen: the parent of every top-level window.
HWND GetDesktopWindow();

constexpr UINT GW_HWNDFIRST = 0; // the front-most sibling
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2; // the sibling behind
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5; // the front-most child
HWND GetWindow(HWND hwnd, UINT relation);
// Brings the window in front of its siblings (and a top-level window's parents' too).
BOOL BringWindowToTop(HWND hwnd);

// --- Words and longs -----------------------------------------------------------------------------
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
// A non-negative index reads the window extra bytes at that byte offset; out of range is 0.
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value); // answers the previous value
LONG GetWindowLong(HWND hwnd, int index);
// GWL_WNDPROC takes a procedure instance (MakeProcInstance) and subclasses the window: every
// message goes to the new procedure from then on, and the previous value is answered.
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// Calls the procedure a procedure instance stands for; 0 for a stale one.
LRESULT CallWindowProc(FARPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- Text
// ------------------------------------------------------------------------------------------
// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so a control may keep its own text.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR text, int maxCount); // copied length, NUL-terminated
int GetWindowTextLength(HWND hwnd);

// --- Messages and the queue ----------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // milliseconds
    POINT pt;   // the mouse, in screen coordinates
};

// The next message for hwnd and its children (0: any) whose number lies in [first, last]
// (0, 0: any): posted messages, then input, then WM_PAINT; otherwise it waits for the user.
// FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// As GetMessage, without waiting: FALSE when nothing is there.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// A signal of the host that asks the session to end (SIGTERM, SIGHUP): from then on it is
// caught instead of ending the process, and answered inside whichever loop takes messages
// next, the program's own or a modal one (a menu, a dialog, a message box, a drag), as a sent
// message is. Every frame is asked WM_QUERYENDSESSION; when all agree, each hears
// WM_ENDSESSION (TRUE) and the quit message is posted, which ends every loop; when one
// refuses, each hears WM_ENDSESSION (FALSE). Signals that come while the frames are being
// asked are answered by that question. FALSE when the signal cannot be caught.
BOOL EndSessionOnHostSignal(int signalNumber);
// Posts a message to the queue; hwnd 0 is a message of the thread. FALSE for a stale window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Calls the window procedure at once and answers its result; 0 for a stale window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A WM_KEYDOWN (WM_SYSKEYDOWN) that types a character is followed by WM_CHAR (WM_SYSCHAR).
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
DWORD GetMessageTime(); // of the message last taken from the queue
DWORD GetMessagePos();  // its mouse position: x in the low word, y in the high word
// Milliseconds since the program started, on the clock that stamps the messages.
DWORD GetTickCount();

// --- Painting
// ----------------------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase; // TRUE when WM_ERASEBKGND found no one to erase the background
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// Sends WM_ERASEBKGND when the update region asks for it, clips to the update region and
// validates it.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// rect nullptr: the whole client area. erase: the background is erased before WM_PAINT. A
// window without WS_CLIPCHILDREN passes the invalid part on to the children under it.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the update region is not empty.
void UpdateWindow(HWND hwnd);
// The bounding box of the update region, in client coordinates; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// A device context on the visible part of the client area (GetDC) or of the whole window
// (GetWindowDC, origin at the window's top-left corner). Released by ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// --- Geometry and state --------------------------------------------------------------------------
BOOL GetClientRect(HWND hwnd, RECT* rect); // left and top are 0
BOOL GetWindowRect(HWND hwnd, RECT* rect); // in screen coordinates
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);

constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// The show commands are those of program.h. Minimizing keeps the window's place and sends
// WM_SIZE with SIZEICONIC; where the icon goes is the parent's business (MDI). Answers TRUE
// when the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// The window and all its parents have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);

void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// Grows a client rectangle to the window rectangle that a window of that style (and with a
// menu bar when menu is TRUE) would have around it. Scroll bars are not counted.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
// The deepest visible window whose rectangle holds the point, in screen coordinates. A
// disabled child is not entered: its parent answers. 0 outside every window.
HWND WindowFromPoint(POINT point);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30; // the caption's boxes
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32; // the thick frame
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
int GetSystemMetrics(int index);

// Sent before a window is sized by the user or maximized; the window may change the limits.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// --- Rectangles
// ----------------------------------------------------------------------------------- Right and
// bottom are outside the rectangle; one with right <= left or bottom <= top is empty.
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* destination, const RECT* source);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);
// FALSE (and an empty destination) when the two have nothing in common.
BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b);

// --- Enabled state, activation, focus, capture
// ----------------------------------------------------- A disabled window gets no mouse or key
// input (a click on it beeps); WM_ENABLE tells it of the change. Answers TRUE when the window was
// disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The active top-level window: WM_NCACTIVATE and WM_ACTIVATE tell the old and the new one.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// The window that gets the keys; WM_KILLFOCUS and WM_SETFOCUS tell the old and the new one.
// Activates the new one's top-level window. Answers the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Every mouse message goes to that window, in its client coordinates, until ReleaseCapture.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
// The key's state as of the message last taken: the high bit (negative) while it is down, the
// low bit toggled by every press.
int GetKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);

// --- Cursors and sound
// --------------------------------------------------------------------------------- Shows the
// cursor (LoadCursor of gdi.h); 0 hides it. Answers the previous one. The window under the mouse
// sets its class cursor on each move through WM_SETCURSOR.
HCURSOR SetCursor(HCURSOR cursor);
BOOL MessageBeep(UINT type);

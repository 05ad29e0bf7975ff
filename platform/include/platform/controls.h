// The system's controls: list boxes ("ListBox"), buttons ("Button"), static texts and icons
// ("Static"), edit fields ("Edit") and scroll bars ("ScrollBar"), and the scroll bars of
// windows made with WS_HSCROLL or WS_VSCROLL.
//
// A control tells its parent of what the user did with WM_COMMAND: wParam the control's id,
// lParam the control's handle in the low word and the notification code in the high word.
// Before it draws, it asks its parent for colours with WM_CTLCOLOR (the device context in
// wParam, lParam the control's handle and its CTLCOLOR_ kind); the brush answered paints its
// background, and the text and background colours the parent set stay in the device context.
#pragma once

#include "user.h"

// --- Owner drawing -------------------------------------------------------------------------------
// The parent draws the items of an owner-drawn list box or the face of an owner-drawn button:
// WM_MEASUREITEM (lParam a MEASUREITEMSTRUCT) asks a list box's item height once, at its creation;
// WM_DRAWITEM (wParam the control's id, lParam a DRAWITEMSTRUCT) asks for a drawing.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_BUTTON = 4;

// What to draw: the whole item, or only the change of its selection or of its focus.
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODA_FOCUS = 4;

// The item's state after the change.
constexpr UINT ODS_SELECTED = 0x0001; // a list item selected; a button pressed
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    int itemID;
    UINT itemWidth;  // the list's client width
    UINT itemHeight; // the parent's answer; it comes in as the system font's height
    DWORD itemData;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    int itemID; // the list item's index
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC; // clipped to the visible part of the control
    RECT rcItem;
    DWORD itemData; // a list item's data
};

// --- List boxes ----------------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;      // the parent hears of selection changes and double clicks
constexpr DWORD LBS_SORT = 0x0002;        // added strings are kept in order, without regard to case
constexpr DWORD LBS_MULTIPLESEL = 0x0008; // every click toggles an item
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_HASSTRINGS = 0x0040; // an owner-drawn list that keeps its items' strings
// The list keeps the height it was given, showing part of a row at the bottom, instead of
// shrinking to whole rows.
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// Items run down in columns of LB_SETCOLUMNWIDTH pixels, as many rows as fit the height; the
// columns scroll sideways (WS_HSCROLL) by whole columns.
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
// Click, Shift+click (the range from the anchor), Control+click (toggle one) and the same
// with the arrow keys, Home, End, Page Up and Page Down.
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// The messages. Indices and counts are 32-bit, so that a list holds millions of items; they are
// 0-based, and -1 names no item (for LB_INSERTSTRING: the end).
constexpr UINT LB_ADDSTRING = WM_USER + 1;    // lParam the string, or the data; answers the index
constexpr UINT LB_INSERTSTRING = WM_USER + 2; // wParam the index, lParam the string or the data
constexpr UINT LB_DELETESTRING = WM_USER + 3; // answers the count left
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
// wParam TRUE selects, FALSE deselects; lParam the index, -1 for every item. Lists that select
// several items only; the parent is not told.
constexpr UINT LB_SETSEL = WM_USER + 6;
constexpr UINT LB_SETCURSEL = WM_USER + 7; // single selection: wParam the index, -1 none
// wParam the index: positive when selected, 0 when not, LB_ERR for a bad index.
constexpr UINT LB_GETSEL = WM_USER + 8;
// Single selection: the selected item; otherwise the item with the caret.
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;    // wParam the index, lParam the buffer; the length
constexpr UINT LB_GETTEXTLEN = WM_USER + 11; // wParam the index
constexpr UINT LB_GETCOUNT = WM_USER + 12;
// The first item shown: in a multi-column list the first item of the first column shown.
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
// wParam the room, lParam an array of 32-bit indices (int); fills it with the selected items
// in ascending order and answers how many it wrote.
constexpr UINT LB_GETSELITEMS = WM_USER + 18;
constexpr UINT LB_SETCOLUMNWIDTH = WM_USER + 22; // wParam the width in pixels
// wParam the index; a multi-column list shows that item's column first. The list does not
// scroll past its last item.
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMRECT = WM_USER + 25; // wParam the index, lParam a RECT (client)
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27; // wParam the index, lParam the data
constexpr UINT LB_GETCARETINDEX = WM_USER + 32;
// wParam the number of items about to be added: the list takes room for them at once, so that
// a long list grows without holding its items twice. Answers the room, in items.
constexpr UINT LB_INITSTORAGE = WM_USER + 41;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;

constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// --- Buttons -------------------------------------------------------------------------------------
// The low four bits of the style say the kind.
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01; // drawn with a heavy border: Enter presses it
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03; // a click toggles the check
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_GROUPBOX = 0x07; // a frame with a title; takes no input
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr DWORD BS_LEFTTEXT = 0x20; // a check box's text left of its box

constexpr UINT BM_GETCHECK = WM_USER + 0; // non-zero for a checked box
constexpr UINT BM_SETCHECK = WM_USER + 1; // wParam 1 checks, 0 clears
constexpr UINT BM_GETSTATE = WM_USER + 2; // the check (0x0003), pressed (0x0004), focus (0x0008)
constexpr UINT BM_SETSTATE = WM_USER + 3; // wParam TRUE shows it pressed
// wParam the new kind (BS_PUSHBUTTON or BS_DEFPUSHBUTTON), lParam TRUE to draw it again.
constexpr UINT BM_SETSTYLE = WM_USER + 4;

constexpr WORD BN_CLICKED = 0;

// --- Static texts and icons ----------------------------------------------------------------------
// Text broken into lines at blanks to fit the width, each line placed by the kind; '&' marks a
// mnemonic ("&&" is a plain '&') unless SS_NOPREFIX.
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON =
    0x03; // the text names an icon of the instance; the control takes its size
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C; // one line, cut at the right edge
constexpr DWORD SS_NOPREFIX = 0x80;

// --- Edit fields ---------------------------------------------------------------------------------
// One line of text in the Windows character set.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_UPPERCASE = 0x0008; // typed and pasted letters become capitals
constexpr DWORD ES_LOWERCASE = 0x0010;
// The text scrolls sideways to keep the caret in view; without it the field takes only what
// fits its width.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100; // the selection shows without the focus too

// The selection is a range of character positions: start, and end (past its last character).
constexpr UINT EM_GETSEL = WM_USER + 0; // start in the low word, end in the high word
// lParam: start in the low word, end in the high word; an end of 0xFFFF (or past the text) is
// the end of the text. The caret goes to the end.
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_REPLACESEL = WM_USER + 18; // lParam the new text
// wParam the most characters the user may give it (0: 65,535); text set by the program is not
// cut.
constexpr UINT EM_LIMITTEXT = WM_USER + 21;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;  // after every change of the text, SetWindowText's too
constexpr WORD EN_MAXTEXT = 0x0501; // the user typed past the limit

// The clipboard, as Control+X, Control+C, Control+V, Shift+Delete, Control+Insert and
// Shift+Insert reach it.
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;

// --- What a control wants of the keyboard in a dialog (WM_GETDLGCODE) ----------------------------
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008; // EM_SETSEL selects its text when it is tabbed to
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// --- Scroll bars ---------------------------------------------------------------------------------
// A window's own bars (WS_HSCROLL, WS_VSCROLL) send WM_HSCROLL and WM_VSCROLL to the window; a
// ScrollBar control sends them to its parent. wParam is the SB_ code; lParam holds the position
// (SB_THUMBTRACK, SB_THUMBPOSITION) as a signed 32-bit number in its low 32 bits, as far as the
// list of a large directory scrolls, and the control in the 16 bits above them (0 for a window's
// own bar).
static_assert(sizeof(LPARAM) >= 6, "a scroll message's lParam holds a position and a control");
constexpr LPARAM MAKE_WM_SCROLL_LPARAM(int position, HWND control) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(position)) |
           static_cast<LPARAM>(static_cast<std::uint64_t>(control) << 32);
}
constexpr int GET_WM_SCROLL_POS(LPARAM lParam) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lParam & 0xFFFFFFFF));
}
constexpr HWND GET_WM_SCROLL_HWND(LPARAM lParam) {
    return static_cast<HWND>((static_cast<std::uint64_t>(lParam) >> 32) & 0xFFFF);
}

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2; // the ScrollBar control itself
constexpr int SB_BOTH = 3;

constexpr WPARAM SB_LINEUP = 0; // an arrow: one line (or column)
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2; // the shaft beside the thumb: one page
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
constexpr WPARAM SB_THUMBPOSITION = 4; // the thumb let go at a position
constexpr WPARAM SB_THUMBTRACK = 5;    // the thumb dragged to a position
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_ENDSCROLL = 8; // the mouse let go

// ScrollBar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// A bar has a range (0 to 100 at first) and a position within it. An empty range (minimum
// equal to maximum) hides a window's bar, and a range with room shows it again; either
// changes the client area, which WM_SIZE tells. redraw draws the bar at once.
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
// The position is kept within the range; answers the previous one.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

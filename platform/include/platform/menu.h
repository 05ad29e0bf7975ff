// Menus and accelerators: menu bars and popups as data behind 16-bit handles, the system menu,
// and accelerator tables that turn keys into commands.
//
// A menu is a list of items: commands (an id and a text), separators and popups (a text and a
// menu of their own). In a text, '&' underlines the next letter, which becomes the item's
// mnemonic ("&&" is a plain '&'), and a tab puts the rest into a right-hand column, where
// popups show the accelerator's name. A menu given to a window (SetMenu, or the class menu) is
// its menu bar and is destroyed with it; DestroyMenu takes an item's popups with it.
//
// The user opens the bar with a click, with Alt or F10 alone, or with Alt and a mnemonic.
// WM_INITMENU (wParam the menu) reaches the window before anything opens, WM_INITMENUPOPUP
// (wParam the popup, lParam its position and TRUE for the system menu) before each popup,
// WM_MENUSELECT as the selection moves, WM_ENTERIDLE (MSGF_MENU, the deepest popup) whenever
// the menu waits for the user. Choosing an item posts WM_COMMAND with its id (lParam 0), or
// WM_SYSCOMMAND for an item of the system menu; a grayed or disabled item cannot be chosen.
#pragma once

#include "user.h"

#include <cstddef>

// --- Item flags --------------------------------------------------------------------------------
// How an item is named: by its command id (searched in the popups too) or by position.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010; // the id is the popup's menu handle

constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;   // drawn gray and cannot be chosen
constexpr UINT MF_DISABLED = 0x0002; // drawn as usual and cannot be chosen
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;

// In WM_MENUSELECT's flags: the item is highlighted, belongs to the system menu, was reached
// by the mouse. 0xFFFF with menu 0 says the menu closed.
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;

// WM_ENTERIDLE's wParam while a menu waits.
constexpr WPARAM MSGF_MENU = 2;

// --- Menus ---------------------------------------------------------------------------------------
HMENU CreateMenu();      // an empty menu bar
HMENU CreatePopupMenu(); // an empty popup
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// The menu resource of that name (a MenuTemplate in the resource table); 0 when none.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);

// A top-level window's menu bar; 0 for a child window or a window without one.
HMENU GetMenu(HWND hwnd);
// Gives the window a new menu bar (0: none) and lays out its frame again; the old menu is not
// destroyed. FALSE for a child window.
BOOL SetMenu(HWND hwnd, HMENU menu);
// Draws the menu bar again after its items changed.
void DrawMenuBar(HWND hwnd);

// The window's own copy of the system menu, made at the first call, which the window may
// change (revert FALSE). revert TRUE throws the copy away, so the next call makes a fresh one,
// and answers 0. An MDI child's has Restore, Move, Size, Minimize, Maximize, a separator,
// Close (Ctrl+F4), a separator and Next (Ctrl+F6); another window's has those of its boxes
// and frame, then Close (Alt+F4). The items are SC_ commands (user.h). 0 for a window
// without WS_SYSMENU.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// -1 for a stale handle.
int GetMenuItemCount(HMENU menu);
// The command id of the item at that position; -1 for a popup item or no item, 0 for a
// separator.
UINT GetMenuItemID(HMENU menu, int position);
// The popup of the item at that position; 0 when it is no popup item.
HMENU GetSubMenu(HMENU menu, int position);
// The item's MF_ flags; for a popup item the number of its items in the high byte. -1 when
// there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (with its '&' and tab) and answers its length, at most maxCount - 1
// characters; 0 when there is no such item.
int GetMenuString(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags);

// Each answers the item's previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED, MF_GRAYED or
// MF_DISABLED), or -1 when there is no such item.
BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

// flags: MF_STRING, MF_SEPARATOR or MF_POPUP (newItem then the popup's handle), with the
// state flags. InsertMenu puts the item before the one named by position and flags
// (MF_BYPOSITION with -1 appends); ModifyMenu replaces that item. A popup replaced or deleted
// is destroyed.
BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// --- Menu resources
// -------------------------------------------------------------------------------- A Menu entry of
// the resource table points at a MenuTemplate: its items in order, each a command, a separator or a
// popup with a template of its own.
struct MenuTemplate;

struct MenuTemplateItem {
    UINT flags;  // MF_STRING, MF_SEPARATOR or MF_POPUP, with MF_CHECKED, MF_GRAYED...
    WORD id;     // the command; 0 for a separator or a popup
    LPCSTR text; // nullptr for a separator
    const MenuTemplate* popup;
};

struct MenuTemplate {
    const MenuTemplateItem* items;
    std::size_t count;
};

template <std::size_t Count>
constexpr MenuTemplate menuTemplate(const MenuTemplateItem (&items)[Count]) {
    return {items, Count};
}
constexpr MenuTemplateItem menuItem(WORD id, LPCSTR text) {
    return {MF_STRING, id, text, nullptr};
}
constexpr MenuTemplateItem menuSeparator() {
    return {MF_SEPARATOR, 0, nullptr, nullptr};
}
constexpr MenuTemplateItem menuPopup(LPCSTR text, const MenuTemplate& popup) {
    return {MF_POPUP, 0, text, &popup};
}

// --- Accelerators --------------------------------------------------------------------------------
// fVirt: FVIRTKEY makes key a virtual-key code, matched on key downs with exactly the
// FSHIFT, FCONTROL and FALT keys held; without it key is a character, matched on WM_CHAR, or
// with FALT on WM_SYSCHAR (a character typed with Alt), so "t" with FALT answers to Alt+T
// typed without Shift.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// An Accelerators entry of the resource table points at an AcceleratorTemplate.
struct AcceleratorTemplate {
    const ACCEL* entries;
    std::size_t count;
};

template <std::size_t Count>
constexpr AcceleratorTemplate acceleratorTemplate(const ACCEL (&entries)[Count]) {
    return {entries, Count};
}

// The table of that name; loading it again answers the same handle. 0 when there is none.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);

// When msg is a key down or a character that an accelerator of the table names: sends its
// command to hwnd and answers TRUE, so the message is not to be dispatched. A command that is
// an item of hwnd's menu (or system menu) is brought up to date first: WM_INITMENU (and
// WM_INITMENUPOPUP for the popups on the way) as if the user opened the menu, unless the mouse
// is captured; then a grayed or disabled item sends nothing. Items of the system menu send
// WM_SYSCOMMAND, the rest WM_COMMAND with 1 in lParam's high word. A disabled window takes no
// accelerators.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

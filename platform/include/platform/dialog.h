// Dialogs and message boxes: modal windows built from a template of controls, which keep
// their owner (and with it the owner's children) from the user until they end.
//
// A dialog procedure has the shape of a window procedure and is given as a procedure
// instance (MakeProcInstance). It answers TRUE for a message it handled and FALSE to leave it
// to the dialog manager; for WM_CTLCOLOR its answer is the brush. The dialog manager gives it
// WM_INITDIALOG (wParam the first control with WS_TABSTOP) before the dialog shows; TRUE puts
// the focus on that control. In the dialog, Tab and Shift+Tab move the focus between the
// controls with WS_TABSTOP in template order, Enter presses the focused push button or else
// the default one (BS_DEFPUSHBUTTON, else IDOK), Escape and Close on the system menu send
// WM_COMMAND with IDCANCEL, and a mnemonic letter (typed alone where the focused control takes
// no characters, or with Alt) presses its button or moves to the control after its label.
#pragma once

#include "user.h"

#include <cstddef>

// --- Answers (the ids of the buttons that give them) ---------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// --- Dialog templates ----------------------------------------------------------------------------
// Dialog styles, beside the window styles of the template.
constexpr DWORD DS_SYSMODAL = 0x0002;   // keeps every other window of the program from the user
constexpr DWORD DS_MODALFRAME = 0x0080; // the frame of a modal dialog

// Positions and sizes are in dialog units: a quarter of the system font's average character
// width across, an eighth of its height down (GetDialogBaseUnits).
struct DialogItemTemplate {
    LPCSTR className; // "Button", "Static", "Edit", "ListBox", ...
    LPCSTR text;      // for an SS_ICON static, the icon's name in the dialog's instance
    WORD id;
    DWORD style; // the control's own styles; the dialog manager adds WS_CHILD and WS_VISIBLE
    int x;
    int y;
    int width;
    int height;
};

// A Dialog entry of the resource table points at one of these. Width and height are those of
// the client area. The dialog opens centred over its owner's top-level window (the screen
// without one): x and y are kept as the template gives them, and not used.
struct DialogTemplate {
    DWORD style; // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, ...
    int x;
    int y;
    int width;
    int height;
    LPCSTR caption;
    const DialogItemTemplate* items;
    std::size_t count;
};

template <std::size_t Count>
constexpr DialogTemplate dialogTemplate(DWORD style, int x, int y, int width, int height,
                                        LPCSTR caption, const DialogItemTemplate (&items)[Count]) {
    return {style, x, y, width, height, caption, items, Count};
}

// The system font's average character width of the letters in the low word, its height in
// the high word: 4 and 8 dialog units.
DWORD GetDialogBaseUnits();

// --- Running a dialog ----------------------------------------------------------------------------
// Runs the dialog of that template name in the instance's resource table until EndDialog, and
// answers the result given there; -1 when there is no such template, the owner is stale, or a
// window could not be made. The test driver's responder sees it by its template name.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc);
// The same from a template in memory; the responder sees it by its caption.
int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                      FARPROC dialogProc);
// A modeless dialog of that template name: made, given WM_INITDIALOG and shown centred over
// its owner's top-level window, keeping nothing from the user. The caller's loop hands it its
// messages through IsDialogMessage, and DestroyWindow ends it. 0 when there is no such
// template, the owner is stale, or a window could not be made.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc);
// Ends the dialog's loop with that result once the procedure returns; the dialog is destroyed
// before DialogBox answers. FALSE for a window that is no running dialog.
BOOL EndDialog(HWND dialog, int result);
// Handles the keyboard of the dialog when msg is for it or one of its controls (Tab, Enter,
// Escape, mnemonics) and dispatches the rest; TRUE when the message was for the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// --- Controls of a dialog ------------------------------------------------------------------------
// The child of the dialog with that id; 0 when none.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Setting the text of an edit field tells its parent EN_CHANGE, as typing does.
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most maxCount - 1 characters; answers how many.
int GetDlgItemText(HWND dialog, int id, LPSTR text, int maxCount);
// check: 1 checks the box, 0 clears it.
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- Message boxes -------------------------------------------------------------------------------
// The buttons (low four bits).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;

// The icon at the left of the text; MessageBeep is given the same value as the box opens.
constexpr UINT MB_ICONHAND = 0x0010; // stop
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040; // information
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;

// Which button is the default: Enter presses it, and it has the focus at first.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

constexpr UINT MB_APPLMODAL = 0x0000;   // keeps the owner from the user
constexpr UINT MB_SYSTEMMODAL = 0x1000; // keeps every other window of the program from the user

// Shows the text, broken into lines at blanks to fit (and at line feeds), under the caption
// ("Error" when it is nullptr), centred over the owner's top-level window, and waits for one
// of its buttons: "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No". Besides a
// click, Enter presses the focused button, a button's letter presses it (Y, N, R, A, I), and
// Escape or Close on the system menu answers IDCANCEL where there is a Cancel button (IDOK
// where OK is the only one). Answers the button's id; 0 when the owner is stale.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

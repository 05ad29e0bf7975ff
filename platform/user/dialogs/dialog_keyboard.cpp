// The keyboard of a dialog: Tab and Shift+Tab, Enter, Escape and mnemonics, taken before the
// message reaches the control with the focus, unless the control asks for the key
// (WM_GETDLGCODE).
#include "user/dialogs/dialog_focus.h"
#include "user/dialogs/dialog_window.h"

#include <platform/controls.h>
#include <platform/text.h>

namespace {

LRESULT dialogCode(MSG& msg) {
    return SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
}

// Enter presses the push button with the focus, or else the default one.
WORD enterTarget(HWND dialog) {
    const HWND focus = GetFocus();
    if (IsChild(dialog, focus) && isPushButton(focus))
        return static_cast<WORD>(GetDlgCtrlID(focus));
    const DialogRecord* record = findDialog(dialog);
    return record != nullptr ? record->defaultId : static_cast<WORD>(IDOK);
}

bool handleKeyDown(HWND dialog, MSG& msg) {
    const LRESULT code = dialogCode(msg);
    if ((code & DLGC_WANTALLKEYS) != 0) return false;
    switch (msg.wParam) {
    case VK_TAB:
        if ((code & DLGC_WANTTAB) != 0) return false;
        focusControl(dialog, nextTabStop(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_RETURN:
        pressDialogButton(dialog, enterTarget(dialog));
        return true;
    case VK_ESCAPE:
        pressDialogButton(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

// The letter after the single '&' of a control's text; 0 when there is none.
char mnemonicOf(HWND control) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    if (controlKind(control) == DialogControlKind::Label && (style & SS_NOPREFIX) != 0) return 0;
    char text[256];
    const int length = GetWindowText(control, text, sizeof text);
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1];
        ++i; // "&&" is a plain '&'
    }
    return 0;
}

char upperCase(char letter) {
    char text[] = {letter, '\0'};
    AnsiUpper(text);
    return text[0];
}

HWND controlWithMnemonic(HWND dialog, char letter) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control != 0;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        const char mnemonic = mnemonicOf(control);
        if (mnemonic != 0 && upperCase(mnemonic) == upperCase(letter)) return control;
    }
    return 0;
}

// What a click on the control would do: a push button is pressed, a check box takes the
// focus and is clicked; a label (a static text or a group box) moves to the control after it.
bool pressMnemonic(HWND dialog, char letter) {
    const HWND control = controlWithMnemonic(dialog, letter);
    if (control == 0) return false;
    const WORD id = static_cast<WORD>(GetDlgCtrlID(control));
    switch (controlKind(control)) {
    case DialogControlKind::PushButton:
        pressDialogButton(dialog, id);
        break;
    case DialogControlKind::Toggle:
        focusControl(dialog, control);
        if ((GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_AUTOCHECKBOX) {
            SendMessage(control, BM_SETCHECK, SendMessage(control, BM_GETCHECK, 0, 0) == 0, 0);
        }
        pressDialogButton(dialog, id);
        break;
    case DialogControlKind::Label:
        focusControl(dialog, nextTabStop(dialog, control, false));
        break;
    case DialogControlKind::Other:
        focusControl(dialog, control);
        break;
    }
    return true;
}

bool handleDialogKey(HWND dialog, MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
        return handleKeyDown(dialog, msg);
    case WM_CHAR:
        // A letter alone is a mnemonic only where the focused control does not type it.
        if ((dialogCode(msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0) return false;
        return pressMnemonic(dialog, static_cast<char>(msg.wParam));
    case WM_SYSCHAR:
        return pressMnemonic(dialog, static_cast<char>(msg.wParam));
    default:
        return false;
    }
}

} // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (msg == nullptr || findDialog(dialog) == nullptr) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (!handleDialogKey(dialog, *msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // A click may have moved the focus.
    noteFocus(dialog);
    return TRUE;
}

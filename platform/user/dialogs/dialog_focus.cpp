/*
 * Chooses which control of a dialog gets the focus and keeps the push buttons' borders in step
 * with it. The children are listed afresh for each search, in sibling order; what lasts between
 * calls is lastFocus in the dialog's DialogRecord, which noteFocus writes and controlToRefocus
 * reads. focusControl finishes with noteFocus, but a focus moved by other means, such as a click,
 * needs a noteFocus call afterwards, as IsDialogMessage makes.
 */
#include "user/dialogs/dialog_focus.h"

#include "user/dialogs/dialog_window.h"

#include <platform/controls.h>
#include <platform/text.h>

#include <vector>

namespace {

std::vector<HWND> controlsOf(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    return controls;
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// Visible in the dialog, which itself shows only after WM_INITDIALOG.
bool isShown(HWND control) {
    return (styleOf(control) & WS_VISIBLE) != 0;
}

bool isTabStop(HWND control) {
    return (styleOf(control) & WS_TABSTOP) != 0 && isShown(control) && IsWindowEnabled(control);
}

bool isFocusable(HWND dialog, HWND control) {
    return control != 0 && IsChild(dialog, control) && isShown(control) && IsWindowEnabled(control);
}

// A button already of that kind is left alone, which spares it a needless redraw.
void setButtonKind(HWND button, DWORD kind) {
    if ((styleOf(button) & 0x0F) != kind) SendMessage(button, BM_SETSTYLE, kind, TRUE);
}

} // namespace

HWND nextTabStop(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> controls = controlsOf(dialog);
    const int count = static_cast<int>(controls.size());
    int start = backwards ? 0 : count - 1; // so that the first step lands on an end
    for (int i = 0; i < count; ++i) {
        if (controls[static_cast<std::size_t>(i)] == from) start = i;
    }
    const int step = backwards ? count - 1 : 1;
    // Counting up to count itself tries from last, so a lone tab stop finds itself again.
    // Backwards is a step of count - 1 modulo count: with three controls and from at 0, the
    // indexes tried are 2, 1, 0. With no controls the loop body, and its division by count, is not
    // reached.
    for (int i = 1; i <= count; ++i) {
        const HWND control = controls[static_cast<std::size_t>((start + i * step) % count)];
        if (isTabStop(control)) return control;
    }
    return 0;
}

DialogControlKind controlKind(HWND control) {
    char className[16];
    if (GetClassName(control, className, sizeof className) == 0) return DialogControlKind::Other;
    if (lstrcmpi(className, "Static") == 0) return DialogControlKind::Label;
    if (lstrcmpi(className, "Button") != 0) return DialogControlKind::Other;
    // The low four bits hold the button's kind as a number, not as separate flags, so they are
    // compared whole.
    switch (styleOf(control) & 0x0F) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return DialogControlKind::PushButton;
    case BS_GROUPBOX:
        return DialogControlKind::Label;
    case BS_OWNERDRAW:
        return DialogControlKind::Other;
    default:
        return DialogControlKind::Toggle;
    }
}

void focusControl(HWND dialog, HWND control) {
    if (!isFocusable(dialog, control)) return;
    SetFocus(control);
    if ((SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    }
    noteFocus(dialog);
}

HWND controlToRefocus(HWND dialog) {
    const DialogRecord* record = findDialog(dialog);
    if (record != nullptr && isFocusable(dialog, record->lastFocus)) return record->lastFocus;
    return nextTabStop(dialog, 0, false);
}

void noteFocus(HWND dialog) {
    DialogRecord* record = findDialog(dialog);
    const HWND focus = GetFocus();
    // A focus outside the dialog leaves lastFocus as it was, so controlToRefocus can still return
    // to it when the dialog is activated again.
    if (record == nullptr || focus == record->lastFocus || !IsChild(dialog, focus)) return;
    record->lastFocus = focus;
    const HWND heavy = isPushButton(focus) ? focus : GetDlgItem(dialog, record->defaultId);
    // The other push buttons turn plain before the heavy one is set, so two heavy borders do not
    // show at once. When the default id names no push button, they all end up plain.
    for (HWND control : controlsOf(dialog)) {
        if (control != heavy && isPushButton(control)) setButtonKind(control, BS_PUSHBUTTON);
    }
    if (isPushButton(heavy)) setButtonKind(heavy, BS_DEFPUSHBUTTON);
}

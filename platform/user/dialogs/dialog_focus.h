// The focus inside a dialog: the tab stops in template order, and the default push button's
// heavy border, which follows the focus from push button to push button.
#pragma once

#include <platform/dialog.h>

// The next visible, enabled control with WS_TABSTOP after from (before it when backwards),
// going round; from 0 starts at the first. 0 when the dialog has none.
HWND nextTabStop(HWND dialog, HWND from, bool backwards);
// What a control is to the dialog manager.
enum class DialogControlKind {
    PushButton, // a "Button" of the push button kinds
    Toggle,     // a check box or a radio button
    Label,      // a static text or a group box: it passes its mnemonic to the control after it
    Other,
};
DialogControlKind controlKind(HWND control);
inline bool isPushButton(HWND control) {
    return controlKind(control) == DialogControlKind::PushButton;
}
// Gives the control the focus; an edit field's text is selected as it is tabbed to.
void focusControl(HWND dialog, HWND control);
// The control that had the focus last, or else the first tab stop.
HWND controlToRefocus(HWND dialog);
// Notes which control has the focus now, and moves the heavy border to it when it is a push
// button, or back to the default button when it is not.
void noteFocus(HWND dialog);

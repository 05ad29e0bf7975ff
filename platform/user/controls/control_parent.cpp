/*
 * Sends a control's questions and notifications to its parent with SendMessage, so each call
 * returns after the parent's code has run and the control may be gone by then.
 */
#include "user/controls/control_parent.h"

#include "user/painting/system_colour_brushes.h"

#include <platform/gdi.h>

namespace {

HWND parentOf(HWND control) {
    // For a window without WS_CHILD, GetParent can answer the owner, which must not get these
    // messages.
    return (GetWindowLong(control, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(control) : 0;
}

} // namespace

HBRUSH controlColours(HWND control, HDC hdc, WORD kind) {
    const HWND parent = parentOf(control);
    const LPARAM which = MAKELONG(control, kind);
    const LRESULT brush = parent != 0 ? SendMessage(parent, WM_CTLCOLOR, hdc, which)
                                      : DefWindowProc(control, WM_CTLCOLOR, hdc, which);
    // A parent that answers 0 leaves the control with the window colour.
    return brush != 0 ? static_cast<HBRUSH>(brush) : systemColourBrush(COLOR_WINDOW);
}

void notifyParent(HWND control, WORD code) {
    const HWND parent = parentOf(control);
    if (parent == 0) return;
    SendMessage(parent, WM_COMMAND, GetWindowWord(control, GWW_ID), MAKELONG(control, code));
}

void sendOwnerDrawRecord(HWND control, UINT message, void* record) {
    const HWND parent = parentOf(control);
    if (parent == 0) return;
    SendMessage(parent, message, GetWindowWord(control, GWW_ID), reinterpret_cast<LPARAM>(record));
}

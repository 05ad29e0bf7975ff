// The dialog window class. Its procedure hands every message to the dialog procedure first;
// what that leaves (answers FALSE to) is handled here or by DefWindowProc.
#include "user/dialogs/dialog_window.h"

#include "user/controls/control_store.h"
#include "user/dialogs/dialog_focus.h"
#include "user/input/modal_loop.h"
#include "user/windows/window_class.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

namespace {

ControlStore<DialogRecord>& dialogs() {
    static ControlStore<DialogRecord> records;
    return records;
}

// A dialog destroyed while its loop runs ends the loop, as if cancelled.
void forgetDialog(HWND dialog) {
    DialogRecord* record = findDialog(dialog);
    if (record == nullptr) return;
    if (record->loop != nullptr && !record->ended) record->loop->end(IDCANCEL);
    dialogs().destroy(dialog);
}

LRESULT dialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Close on the system menu (and Alt+F4) is the Cancel button.
        pressDialogButton(dialog, IDCANCEL);
        return 0;
    case WM_SETFOCUS:
        // The dialog itself got the focus (it was activated again): back to its control.
        if (const HWND control = controlToRefocus(dialog)) SetFocus(control);
        return 0;
    case WM_NCDESTROY:
        forgetDialog(dialog);
        break;
    default:
        break;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

LRESULT dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) dialogs().create(dialog);
    const DialogRecord* record = findDialog(dialog);
    if (record != nullptr && record->procedure != 0) {
        const LRESULT answer = CallWindowProc(record->procedure, dialog, message, wParam, lParam);
        // WM_INITDIALOG's answer says whether the dialog manager sets the focus.
        if (answer != 0 || message == WM_INITDIALOG) return answer;
    }
    return dialogDefault(dialog, message, wParam, lParam);
}

} // namespace

void registerDialogClass() {
    if (findWindowClass(dialogClassName) != nullptr) return;
    WNDCLASS windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = dialogWindowProc;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = dialogClassName;
    registerSystemClass(windowClass);
}

DialogRecord* findDialog(HWND hwnd) {
    return dialogs().find(hwnd);
}

void pressDialogButton(HWND dialog, WORD id) {
    const HWND button = GetDlgItem(dialog, id);
    if (button != 0 && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
}

BOOL EndDialog(HWND dialog, int result) {
    DialogRecord* record = findDialog(dialog);
    if (record == nullptr) return FALSE;
    record->ended = true;
    record->result = result;
    if (record->loop != nullptr) record->loop->end(result);
    return TRUE;
}

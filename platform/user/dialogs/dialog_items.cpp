// The calls that reach a dialog's controls by their ids.
#include <platform/controls.h>
#include <platform/dialog.h>

// Searches direct children only, and the first match wins when two share an id. Callers such as
// pressDialogButton take 0 to mean that there is no such button.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control != 0;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(control) == id) return control;
    }
    return 0;
}

int GetDlgCtrlID(HWND control) {
    return GetWindowWord(control, GWW_ID);
}

// The id is looked up again at each call, so a control made anew under the same id is found. An id
// without a control passes on a window handle of 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR text, int maxCount) {
    return GetWindowText(GetDlgItem(dialog, id), text, maxCount);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

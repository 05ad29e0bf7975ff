#include "shell/about_dialog.h"

#include <platform/dialog.h>
#include <platform/user.h>

LRESULT ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE; // the focus goes to OK
    case WM_COMMAND:
        // Escape and Close on the system menu arrive as Cancel.
        if (wParam != IDOK && wParam != IDCANCEL) break;
        EndDialog(dialog, 1);
        return TRUE;
    default:
        break;
    }
    return FALSE; // the dialog manager does the rest
}

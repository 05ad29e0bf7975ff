// Running a modal dialog from a template: DialogBox, DialogBoxIndirect and MessageBox.
#pragma once

#include <platform/dialog.h>

#include "user/input/driver_hooks.h"

#include <string>

struct ModalDialogRequest {
    HINSTANCE instance; // where the controls find their resources (an SS_ICON's icon)
    const DialogTemplate* dialogTemplate;
    HWND owner;
    FARPROC procedure;
    LPARAM initParam;  // WM_INITDIALOG's lParam
    ModalBoxKind kind; // as a driver standing in for the user sees it, with name
    std::string name;
    bool systemModal; // also when the template has DS_SYSMODAL
};

// Makes the dialog and its controls, gives WM_INITDIALOG, shows it centred over the owner's
// top-level window, keeps the owner (or every other window) from the user while its loop
// runs, destroys it, and gives the focus back to the window that had it. Answers EndDialog's
// result, IDCANCEL when the loop ended without it, -1 when the dialog could not be made.
int runModalDialog(const ModalDialogRequest& request);

// The dialog window class: what the dialog manager keeps for each dialog, and what a dialog
// does with the messages its procedure leaves to it.
#pragma once

#include <platform/dialog.h>

class ModalLoop;

struct DialogRecord {
    FARPROC procedure = 0; // the dialog procedure, given once the dialog exists
    WORD defaultId = IDOK; // the template's default push button, else IDOK
    HWND lastFocus = 0;    // the control that had the focus last, to give it back
    ModalLoop* loop = nullptr;
    bool ended = false; // EndDialog was called
    int result = 0;
};

inline constexpr char dialogClassName[] = "#32770";

// Registers the class at its first use.
void registerDialogClass();
// nullptr for a window that is no dialog (or no longer one).
DialogRecord* findDialog(HWND hwnd);
// WM_COMMAND for the button of that id as a click on it would send; a disabled button beeps
// instead. The id needs no control: Enter gives IDOK and Escape IDCANCEL without one.
void pressDialogButton(HWND dialog, WORD id);

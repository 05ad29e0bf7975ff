// TraloAbout, the About box, Include, the dialog of the include filter, and Progress, the
// window of a long operation. Positions and
// sizes are in dialog units; the control ids are those the dialog procedures use.
#include "dialogs.h"

#include <platform/controls.h>

namespace programDialogs {
namespace {

constexpr DWORD modalDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DialogItemTemplate aboutItems[] = {
    {"Static", "ZqIcon", 103, SS_ICON, 7, 6, 0, 0},
    {"Static", "Tralo Utility for Windows", 0xFFFF, SS_CENTER, 30, 7, 89, 9},
    {"Static", "Version 1.1", 0xFFFF, SS_CENTER, 38, 21, 70, 8},
    // Below the version with the margin it keeps from the box's bottom edge.
    {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 56, 36, 32, 14},
};

constexpr DWORD patternField = ES_LEFT | ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP;
constexpr DWORD checkBox = BS_AUTOCHECKBOX | WS_TABSTOP;

constexpr DialogItemTemplate includeItems[] = {
    {"Static", "&File name to match:", 100, SS_LEFT, 8, 8, 64, 8},
    {"Edit", "", 200, patternField, 78, 8, 66, 12},
    {"Button", "File Types", 102, BS_GROUPBOX, 4, 22, 66, 48},
    {"Button", "Directories", 201, checkBox, 10, 32, 46, 12},
    {"Button", "Files", 202, checkBox, 10, 44, 28, 12},
    {"Button", "Executables", 203, checkBox, 10, 56, 52, 12},
    {"Button", "Attributes", 106, BS_GROUPBOX, 78, 22, 66, 60},
    {"Button", "Normal", 204, checkBox, 84, 32, 34, 10},
    {"Button", "Read Only", 205, checkBox, 84, 44, 46, 12},
    {"Button", "Archive", 206, checkBox, 84, 56, 36, 12},
    {"Button", "Hidden", 207, checkBox, 84, 68, 34, 12},
    {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 9, 90, 34, 14},
    {"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 51, 89, 34, 14},
};

// The progress window of a long operation: ids as base/progress_window.h names them. Static
// texts without prefixes (paths hold '&'); the bar is drawn by the dialog and takes no input.
constexpr DWORD figure = SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DialogItemTemplate progressItems[] = {
    {"Static", "", 101, figure, 8, 6, 212, 9},
    {"Static", "", 102, figure, 8, 19, 212, 9},
    {"Static", "", 103, figure, 8, 29, 212, 9},
    {"Button", "", 104, BS_OWNERDRAW | WS_DISABLED, 8, 41, 212, 10},
    {"Static", "", 105, figure, 8, 56, 212, 9},
    {"Button", "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 97, 70, 34, 14},
};

} // namespace

// The About box's place is not fixed: every dialog opens centred over the frame.
const DialogTemplate traloAbout =
    dialogTemplate(modalDialog, 0, 0, 144, 57, "About Tralo", aboutItems);
const DialogTemplate include =
    dialogTemplate(modalDialog, 28, 25, 148, 111, "Include", includeItems);
// Not modal, but framed as the others.
const DialogTemplate progress =
    dialogTemplate(modalDialog, 0, 0, 228, 90, "Copying", progressItems);

} // namespace programDialogs

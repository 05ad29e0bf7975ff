/*
 * Moves the include filter between appSettings and the check boxes and pattern field of a dialog,
 * and sets or tests fixed states of it. INCLUDE fills the controls through showFilter when the
 * dialog opens, and includeCommand writes them back through storeFilter on OK alone, so the
 * settings stay untouched until then. While the dialog is open, each change of the pattern passes
 * through rejectForbiddenCharacter.
 */
#include "dirwin/include_dialog.h"

#include "base/app_settings.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>
#include <span>

namespace {

constexpr LPCSTR ALL_NAMES = "*.*";
constexpr WORD ALL_TYPES = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
constexpr WORD ALL_ATTRIBUTES =
    INCLUDE_NORMAL | INCLUDE_READ_ONLY | INCLUDE_ARCHIVE | INCLUDE_HIDDEN;

// Backslash, blank, slash, brackets, colon, bar, less, greater, equals, plus, semicolon, comma.
constexpr LPCSTR FORBIDDEN_CHARACTERS = "\\ /[]:|<>=+;,";

struct FilterBox {
    int id;
    WORD bit;
};

constexpr FilterBox TYPE_BOXES[] = {
    {ID_INCLUDE_DIRECTORIES, INCLUDE_DIRECTORIES},
    {ID_INCLUDE_FILES, INCLUDE_FILES},
    {ID_INCLUDE_EXECUTABLES, INCLUDE_EXECUTABLES},
};

constexpr FilterBox ATTRIBUTE_BOXES[] = {
    {ID_INCLUDE_NORMAL, INCLUDE_NORMAL},
    {ID_INCLUDE_READ_ONLY, INCLUDE_READ_ONLY},
    {ID_INCLUDE_ARCHIVE, INCLUDE_ARCHIVE},
    {ID_INCLUDE_HIDDEN, INCLUDE_HIDDEN},
};

// Only sets checks and never clears one, so it relies on boxes that start unchecked, as those of a
// new dialog do.
void checkBoxesOfMask(HWND dialog, std::span<const FilterBox> boxes, WORD mask) {
    for (const FilterBox& box : boxes) {
        if ((mask & box.bit) != 0) CheckDlgButton(dialog, box.id, 1);
    }
}

WORD maskOfCheckedBoxes(HWND dialog, std::span<const FilterBox> boxes) {
    WORD mask = 0;
    for (const FilterBox& box : boxes) {
        if (SendMessage(GetDlgItem(dialog, box.id), BM_GETCHECK, 0, 0) != 0) mask |= box.bit;
    }
    return mask;
}

void showFilter(HWND dialog) {
    // Setting the text raises EN_CHANGE, so a stored pattern is checked for forbidden characters
    // as soon as the dialog opens.
    SetDlgItemText(dialog, ID_INCLUDE_PATTERN, appSettings.includePattern);
    checkBoxesOfMask(dialog, TYPE_BOXES, appSettings.includeTypeMask);
    checkBoxesOfMask(dialog, ATTRIBUTE_BOXES, appSettings.includeAttrMask);
}

// Writes straight into appSettings. With no type box or no attribute box checked, that mask
// becomes 0 and includedByFilter turns every entry away.
void storeFilter(HWND dialog) {
    LPSTR pattern = appSettings.includePattern;
    GetDlgItemText(dialog, ID_INCLUDE_PATTERN, pattern, INCLUDE_PATTERN_SIZE);
    if (pattern[0] == '\0') lstrcpy(pattern, ALL_NAMES);
    appSettings.includeTypeMask = maskOfCheckedBoxes(dialog, TYPE_BOXES);
    appSettings.includeAttrMask = maskOfCheckedBoxes(dialog, ATTRIBUTE_BOXES);
}

// One forbidden character at a time: putting the text back raises EN_CHANGE again, which
// comes here for the next one, so each gets its own question.
void rejectForbiddenCharacter(HWND dialog) {
    char text[INCLUDE_PATTERN_SIZE];
    GetDlgItemText(dialog, ID_INCLUDE_PATTERN, text, sizeof text);
    char* forbidden = std::strpbrk(text, FORBIDDEN_CHARACTERS);
    if (forbidden == nullptr) return;
    MessageBeep(0);
    const int answer = MessageBox(dialog, "You may only enter valid filename characters.", nullptr,
                                  MB_ICONINFORMATION | MB_RETRYCANCEL);
    if (answer == IDRETRY) {
        // The length counted from the forbidden character equals the rest plus its NUL: in "A/B"
        // it is 2, which moves "B" and the NUL and leaves "AB".
        std::memmove(forbidden, forbidden + 1, std::strlen(forbidden)); // and its NUL
        SetDlgItemText(dialog, ID_INCLUDE_PATTERN, text);
    } else {
        // ALL_NAMES holds no forbidden character, so the EN_CHANGE this raises ends at the nullptr
        // test above.
        SetDlgItemText(dialog, ID_INCLUDE_PATTERN, ALL_NAMES);
    }
}

LRESULT includeCommand(HWND dialog, WPARAM control, WORD notification) {
    switch (control) {
    case ID_INCLUDE_PATTERN:
        // Returning FALSE leaves the field's other notifications, such as a change of focus, to
        // the dialog manager.
        if (notification != EN_CHANGE) return FALSE;
        rejectForbiddenCharacter(dialog);
        return TRUE;
    case IDOK:
        storeFilter(dialog);
        EndDialog(dialog, TRUE);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, FALSE);
        return TRUE;
    default:
        return FALSE; // the check boxes toggle themselves
    }
}

} // namespace

LRESULT INCLUDE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        showFilter(dialog);
        return TRUE; // the focus goes to the pattern field
    case WM_COMMAND:
        return includeCommand(dialog, wParam, HIWORD(lParam));
    default:
        break;
    }
    return FALSE; // the dialog manager does the rest
}

BOOL isAllIncludeFilter() {
    return lstrcmp(appSettings.includePattern, ALL_NAMES) == 0 &&
           appSettings.includeTypeMask == ALL_TYPES &&
           appSettings.includeAttrMask == ALL_ATTRIBUTES;
}

void setAllIncludeFilter() {
    lstrcpy(appSettings.includePattern, ALL_NAMES);
    appSettings.includeTypeMask = ALL_TYPES;
    appSettings.includeAttrMask = ALL_ATTRIBUTES;
}

void resetIncludeFilter() {
    // Unlike setAllIncludeFilter this leaves out three attribute classes, so isAllIncludeFilter
    // answers FALSE afterwards.
    appSettings.includeAttrMask = INCLUDE_NORMAL;
    appSettings.includeTypeMask = ALL_TYPES;
    lstrcpy(appSettings.includePattern, ALL_NAMES);
}

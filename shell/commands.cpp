#include "shell/commands.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "dirwin/directory_window.h"
#include "dirwin/include_dialog.h"
#include "dirwin/list_refresh.h"
#include "shell/about_dialog.h"
#include "shell/close_queries.h"
#include "shell/drive_bar.h"
#include "trash/free_space_window.h"
#include "trash/trash_list.h"

#include <platform/dialog.h>
#include <platform/mdi.h>
#include <platform/menu.h>
#include <platform/program.h>
#include <platform/user.h>

namespace {

// --- Menu items, by identifier --------------------------------------------------------------

void setCheck(HMENU menu, WORD item, bool checked) {
    CheckMenuItem(menu, item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}
void setEnabled(HMENU menu, WORD item, bool enabled) {
    EnableMenuItem(menu, item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// The commands change the frame's menu.
void checkItem(WORD item, bool checked) {
    setCheck(GetMenu(hwndFrame), item, checked);
}
void enableItem(WORD item, bool enabled) {
    setEnabled(GetMenu(hwndFrame), item, enabled);
}

constexpr WORD WINDOW_ITEMS[] = {CMD_REFRESH, CMD_TILE, CMD_CASCADE, CMD_ARRANGE_ICONS,
                                 CMD_CLOSE_ALL};

// --- What the commands share ------------------------------------------------------------------

void refreshActiveWindow() {
    refreshList(hwndActive, nullptr);
}

void refreshFreeWindowIfOpen() {
    if (hwndFree != 0) refreshList(hwndFree, nullptr);
}

// Date, Size, Reverse Sort, Only File Sizes.
void toggleViewFlag(WORD flag, WORD item) {
    appSettings.viewFlags ^= flag;
    checkItem(item, (appSettings.viewFlags & flag) != 0);
    refreshActiveWindow();
}

// One item of a group checked: the setting holds its identifier.
void chooseInGroup(WORD* setting, WORD item) {
    checkItem(*setting, false);
    *setting = item;
    checkItem(item, true);
}

// Don't Sort keeps VIEW_REVERSE and its check: only the item is grayed.
void chooseSortOrder(WORD item) {
    chooseInGroup(&appSettings.sortCommand, item);
    enableItem(CMD_REVERSE_SORT, item != CMD_SORT_NONE);
    refreshActiveWindow();
}

void showIncludeFilterCheck() {
    const bool all = isAllIncludeFilter() != FALSE;
    checkItem(CMD_INCLUDE_ALL, all);
    checkItem(CMD_INCLUDE, !all);
}

void includeEverything() {
    setAllIncludeFilter();
    refreshActiveWindow();
    showIncludeFilterCheck();
}

// A dialog that cannot be made counts as closed: its result is not used either way.
void runDialog(HWND owner, LPCSTR templateName, WNDPROC procedure) {
    const FARPROC instance = MakeProcInstance(procedure, instanceHandle);
    DialogBox(instanceHandle, templateName, owner, instance);
    FreeProcInstance(instance);
}

// OK or Cancel, the active window is read again under the filter as it now is.
void editIncludeFilter(HWND frame) {
    runDialog(frame, "Include", INCLUDE);
    refreshActiveWindow();
    showIncludeFilterCheck();
}

void toggleDiskFreeSpace() {
    // The window's creation and destruction set diskFreeShown and the check of the item. A
    // window made without its table leaves them unset, and is closed all the same: there is
    // never a second one.
    if (hwndFree != 0) {
        SendMessage(hwndMDIClient, WM_MDIDESTROY, hwndFree, 0);
        return;
    }
    createFreeSpaceWindow();
    refreshFreeWindowIfOpen();
}

// Turning automatic disposal on empties the trash first; while an entry stays there
// (declined, cancelled, failed) it stays off, and Empty Trash stays at hand.
void toggleAutoDisposal() {
    if (appSettings.autoDisposal != 0) {
        appSettings.autoDisposal = 0;
        checkItem(CMD_AUTO_DISPOSAL, false);
        enableItem(CMD_EMPTY_TRASH, true);
        return;
    }
    if (emptyTrash(hwndTrash) == 0) {
        appSettings.autoDisposal = 1;
        checkItem(CMD_AUTO_DISPOSAL, true);
        enableItem(CMD_EMPTY_TRASH, false);
    }
    refreshFreeWindowIfOpen();
}

void toggleConfirmExits() {
    appSettings.confirmExits = appSettings.confirmExits != 0 ? 0 : 1;
    checkItem(CMD_CONFIRM_EXITS, appSettings.confirmExits != 0);
}

// A drive button: "C:", the drive's current directory.
void openDriveWindow(char letter) {
    const char drive[3] = {letter, ':', '\0'};
    openDirWindow(drive);
}

// --- Window items and Close All ------------------------------------------------------------------

// false when no document is left. A child that outlives its destruction ends the walks too,
// or it would be found again for ever.
bool destroyFirstDocument() {
    for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!isDocument(child)) continue;
        SendMessage(hwndMDIClient, WM_MDIDESTROY, child, 0);
        return !IsWindow(child);
    }
    return false;
}

// Refresh and the Windows items act on a directory window or the Disk Free Space window;
// the trash, active or alone, offers none of them.
bool documentIsActive() {
    return (hwndActiveList != 0 && hwndActive != hwndTrash) ||
           (hwndFree != 0 && hwndActive == hwndFree);
}

} // namespace

void runCommand(HWND frame, WORD command) {
    switch (command) {
    case CMD_EMPTY_TRASH:
        emptyTrash(hwndTrash); // what stays in the trash is the trash window's to show
        refreshFreeWindowIfOpen();
        return;
    case CMD_EXIT:
        SendMessage(frame, WM_CLOSE, 0, 0);
        return;
    case CMD_REFRESH:
        refreshActiveWindow();
        return;
    case CMD_VIEW_DATE:
        toggleViewFlag(VIEW_DATE, CMD_VIEW_DATE);
        return;
    case CMD_VIEW_SIZE:
        toggleViewFlag(VIEW_SIZE, CMD_VIEW_SIZE);
        return;
    case CMD_INCLUDE_ALL:
        includeEverything();
        return;
    case CMD_INCLUDE:
        editIncludeFilter(frame);
        return;
    case CMD_SORT_NONE:
    case CMD_SORT_NAME:
    case CMD_SORT_DATE:
    case CMD_SORT_SIZE:
        chooseSortOrder(command);
        return;
    case CMD_REVERSE_SORT:
        toggleViewFlag(VIEW_REVERSE, CMD_REVERSE_SORT);
        return;
    case CMD_DISK_FREE_SPACE:
        toggleDiskFreeSpace();
        return;
    case CMD_MOVE:
    case CMD_COPY:
        chooseInGroup(&appSettings.transferMode, command);
        return;
    case CMD_ONLY_FILE_SIZES:
        toggleViewFlag(VIEW_ONLY_FILE_SIZES, CMD_ONLY_FILE_SIZES);
        return;
    case CMD_AUTO_DISPOSAL:
        toggleAutoDisposal();
        return;
    case CMD_CONFIRM_ALL:
    case CMD_CONFIRM_FIRST:
    case CMD_CONFIRM_NONE:
        chooseInGroup(&appSettings.confirmPolicy, command);
        return;
    case CMD_CONFIRM_EXITS:
        toggleConfirmExits();
        return;
    case CMD_CASCADE:
        SendMessage(hwndMDIClient, WM_MDICASCADE, 0, 0);
        return;
    case CMD_TILE:
        SendMessage(hwndMDIClient, WM_MDITILE, 0, 0);
        return;
    case CMD_ARRANGE_ICONS:
        SendMessage(hwndMDIClient, WM_MDIICONARRANGE, 0, 0);
        return;
    case CMD_CLOSE_ALL:
        if (queryCloseChildren()) closeAllChildren();
        return;
    case CMD_ABOUT:
        runDialog(frame, "TraloAbout", ABOUT);
        return;
    default:
        // The drive buttons; the window list's items are the default frame procedure's.
        if (const char letter = driveLetterOfButton(command)) openDriveWindow(letter);
        return;
    }
}

void updateMenuState(HMENU menu) {
    const bool windowItems = documentIsActive();
    for (WORD item : WINDOW_ITEMS)
        setEnabled(menu, item, windowItems);

    if ((appSettings.viewFlags & VIEW_DATE) != 0) setCheck(menu, CMD_VIEW_DATE, true);
    if ((appSettings.viewFlags & VIEW_SIZE) != 0) setCheck(menu, CMD_VIEW_SIZE, true);
    if ((appSettings.viewFlags & VIEW_ONLY_FILE_SIZES) != 0)
        setCheck(menu, CMD_ONLY_FILE_SIZES, true);
    setCheck(menu, isAllIncludeFilter() ? CMD_INCLUDE_ALL : CMD_INCLUDE, true);
    setCheck(menu, appSettings.sortCommand, true);
    if ((appSettings.viewFlags & VIEW_REVERSE) != 0) setCheck(menu, CMD_REVERSE_SORT, true);
    if (appSettings.sortCommand == CMD_SORT_NONE) setEnabled(menu, CMD_REVERSE_SORT, false);
    if (appSettings.diskFreeShown == 1) setCheck(menu, CMD_DISK_FREE_SPACE, true);
    setCheck(menu, appSettings.transferMode, true);
    if (appSettings.autoDisposal == 1) {
        setCheck(menu, CMD_AUTO_DISPOSAL, true);
        setEnabled(menu, CMD_EMPTY_TRASH, false);
    }
    setCheck(menu, appSettings.confirmPolicy, true);
    if (appSettings.confirmExits == 1) setCheck(menu, CMD_CONFIRM_EXITS, true);
}

void closeAllChildren() {
    SendMessage(hwndMDIClient, WM_SETREDRAW, FALSE, 0);
    while (destroyFirstDocument()) {
    }
    SendMessage(hwndMDIClient, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwndMDIClient, nullptr, TRUE);
}

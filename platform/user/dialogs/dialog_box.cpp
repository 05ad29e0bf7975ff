/*
 * Makes dialogs from templates and runs the modal ones. The modal calls meet in runModalDialog,
 * which makes the hidden window, then its controls, sends WM_INITDIALOG, runs the loop, destroys
 * the window and gives the focus back; CreateDialog shares the making but shows the window and
 * returns at once. A DialogRecord, found by the window's handle, carries the procedure, default
 * button, loop and result between these steps. The program's code may end or destroy the dialog
 * during them, so the record is looked up afresh and not kept.
 */
#include "user/dialogs/dialog_box.h"

#include "user/dialogs/dialog_focus.h"
#include "user/dialogs/dialog_units.h"
#include "user/dialogs/dialog_window.h"
#include "user/input/modal_loop.h"
#include "user/windows/nonclient_layout.h"
#include "user/windows/window_enable.h"
#include "user/windows/window_tree.h"

#include <platform/controls.h>
#include <platform/resource.h>

#include <algorithm>
#include <optional>

namespace {

// Centred over the owner's top-level window (the screen without one), and kept on the
// screen.
POINT centredPlace(HWND owner, int width, int height) {
    RECT screen;
    GetWindowRect(GetDesktopWindow(), &screen);
    RECT over = screen;
    // The owner may itself be a child window, so its top-level window is used.
    if (owner != 0) GetWindowRect(topLevelOf(owner), &over);
    // Over a window from 100 to 500, a dialog 200 wide starts at (100 + 500 - 200) / 2 = 200, with
    // 100 left on each side.
    const int x = (over.left + over.right - width) / 2;
    const int y = (over.top + over.bottom - height) / 2;
    // For a dialog larger than the screen, std::max keeps the bounds in order and the top left
    // corner stays in view.
    return {std::clamp(x, screen.left, std::max(screen.left, screen.right - width)),
            std::clamp(y, screen.top, std::max(screen.top, screen.bottom - height))};
}

HWND createDialogWindow(const ModalDialogRequest& request) {
    const DialogTemplate& dialogTemplate = *request.dialogTemplate;
    // Kept hidden whatever the template says, so that the controls and WM_INITDIALOG come before
    // the first showing.
    const DWORD style = (dialogTemplate.style | WS_POPUP) & ~(WS_VISIBLE | WS_CHILD);
    const bool modalFrame = (dialogTemplate.style & DS_MODALFRAME) != 0;
    // The template gives the size of the client area, so the frame is added around it. Only the
    // width and height are used; centredPlace gives the corner.
    RECT frame = dialogUnitsToPixels(0, 0, dialogTemplate.width, dialogTemplate.height);
    adjustForFrame(frame, style, modalFrame, false);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT place = centredPlace(request.owner, width, height);
    const HWND dialog =
        CreateWindow(dialogClassName, dialogTemplate.caption, style, place.x, place.y, width,
                     height, request.owner, 0, request.instance, nullptr);
    // Before anything is drawn or placed in it: its client area starts inside the frame.
    if (Window* window = findWindow(dialog)) window->modalFrame = modalFrame;
    return dialog;
}

// The controls in template order, the first in front, which is also the tab order.
bool createControls(HWND dialog, const ModalDialogRequest& request) {
    const DialogTemplate& dialogTemplate = *request.dialogTemplate;
    for (std::size_t i = 0; i < dialogTemplate.count; ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        const RECT place = dialogUnitsToPixels(item.x, item.y, item.width, item.height);
        const HWND control =
            CreateWindow(item.className, item.text != nullptr ? item.text : "",
                         (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, dialog, item.id,
                         request.instance, nullptr);
        // The controls made so far are left to the caller, whose DestroyWindow on the dialog takes
        // its children along.
        if (control == 0) return false;
        // Sent behind those already there, so controls A, B, C lie in that order from front to
        // back.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    return true;
}

WORD defaultButtonId(HWND dialog) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control != 0;
         control = GetWindow(control, GW_HWNDNEXT)) {
        // The low four bits mean a button's kind only in a button, so isPushButton is asked as
        // well.
        const auto kind = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & 0x0F;
        if (isPushButton(control) && kind == BS_DEFPUSHBUTTON) {
            return static_cast<WORD>(GetDlgCtrlID(control));
        }
    }
    return IDOK;
}

// False when a control could not be made or the dialog went on the way.
bool makeDialog(HWND dialog, const ModalDialogRequest& request) {
    if (!createControls(dialog, request)) return false;
    DialogRecord* record = findDialog(dialog);
    // Creating controls runs their window procedures, which may have destroyed the dialog.
    if (record == nullptr) return false;
    // Set once the controls exist and before WM_INITDIALOG is sent, so the procedure finds them
    // all in place.
    record->procedure = request.procedure;
    record->defaultId = defaultButtonId(dialog);
    const HWND firstTabStop = nextTabStop(dialog, 0, false);
    // A nonzero answer asks for the focus to go to the first tab stop; zero means the procedure
    // has placed it itself.
    if (SendMessage(dialog, WM_INITDIALOG, firstTabStop, request.initParam) != 0) {
        focusControl(dialog, firstTabStop);
    }
    return IsWindow(dialog) != FALSE;
}

// The result of a dialog that ended (or went) before its loop could run.
std::optional<int> resultWithoutLoop(HWND dialog) {
    const DialogRecord* record = findDialog(dialog);
    if (record == nullptr) return IDCANCEL;
    if (record->ended) return record->result;
    return std::nullopt;
}

int runLoop(HWND dialog, const ModalDialogRequest& request) {
    const bool systemModal =
        request.systemModal || (request.dialogTemplate->style & DS_SYSMODAL) != 0;
    ModalLoop loop(ModalBoxInfo{request.kind, request.name, dialog}, request.owner, systemModal,
                   IDCANCEL);
    findDialog(dialog)->loop = &loop;
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Showing the window sends messages, and the procedure may call EndDialog in one of them; the
    // loop must not start after that.
    const std::optional<int> endedAsItShowed = resultWithoutLoop(dialog);
    // IsDialogMessage sees each message first, for keys such as Tab, Enter and Escape.
    const int result = endedAsItShowed ? *endedAsItShowed : loop.run([dialog](MSG& msg) {
        return IsDialogMessage(dialog, &msg) != FALSE;
    });
    // The loop is a local of this function, so a record that still exists must drop the pointer
    // before it returns.
    if (DialogRecord* record = findDialog(dialog)) record->loop = nullptr;
    return result;
}

void giveFocusBack(HWND previous) {
    // What had the focus may have been destroyed, hidden or disabled while the dialog was up; then
    // the focus is left as it is.
    if (IsWindow(previous) && IsWindowVisible(previous) && isEnabledForInput(previous)) {
        SetFocus(previous);
    }
}

int runDialogTemplate(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                      FARPROC dialogProc, const std::string& name) {
    return runModalDialog({.instance = instance,
                           .dialogTemplate = dialogTemplate,
                           .owner = owner,
                           .procedure = dialogProc,
                           .initParam = 0,
                           .kind = ModalBoxKind::Dialog,
                           .name = name,
                           .systemModal = false});
}

} // namespace

int runModalDialog(const ModalDialogRequest& request) {
    if (request.dialogTemplate == nullptr || (request.owner != 0 && !IsWindow(request.owner))) {
        return -1;
    }
    registerDialogClass();
    // Read before the window is made, since making the dialog can move the focus.
    const HWND previousFocus = GetFocus();
    const HWND dialog = createDialogWindow(request);
    if (dialog == 0) return -1;
    // Also fails when the procedure destroys the dialog in WM_INITDIALOG, so that gives -1, while
    // EndDialog there gives its own result.
    if (!makeDialog(dialog, request)) {
        DestroyWindow(dialog);
        giveFocusBack(previousFocus);
        return -1;
    }
    // EndDialog in WM_INITDIALOG ends it before it shows.
    const std::optional<int> endedAtOnce = resultWithoutLoop(dialog);
    const int result = endedAtOnce ? *endedAtOnce : runLoop(dialog, request);
    // The result was copied out beforehand, as the window's record goes with it.
    DestroyWindow(dialog);
    giveFocusBack(previousFocus);
    return result;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
    const ResourceEntry* entry = FindResourceEntry(instance, ResourceKind::Dialog, templateName);
    if (entry == nullptr) return -1;
    // A numbered template has no name to read: the pointer holds the number itself, not the
    // address of a text.
    return runDialogTemplate(instance, static_cast<const DialogTemplate*>(entry->data), owner,
                             dialogProc, IS_INTRESOURCE(templateName) ? "" : templateName);
}

// Makes a modeless dialog: no loop is run or recorded, so the program's own loop has to pass
// messages to IsDialogMessage, and the program destroys the window.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProc) {
    const ResourceEntry* entry = FindResourceEntry(instance, ResourceKind::Dialog, templateName);
    if (entry == nullptr || (owner != 0 && !IsWindow(owner))) return 0;
    registerDialogClass();
    const ModalDialogRequest request{.instance = instance,
                                     .dialogTemplate =
                                         static_cast<const DialogTemplate*>(entry->data),
                                     .owner = owner,
                                     .procedure = dialogProc,
                                     .initParam = 0,
                                     .kind = ModalBoxKind::Dialog,
                                     .name = IS_INTRESOURCE(templateName) ? "" : templateName,
                                     .systemModal = false};
    const HWND dialog = createDialogWindow(request);
    if (dialog == 0) return 0;
    if (!makeDialog(dialog, request)) {
        DestroyWindow(dialog);
        return 0;
    }
    // Shown even if the template lacks WS_VISIBLE, and only after WM_INITDIALOG.
    ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                      FARPROC dialogProc) {
    // The template may be null here, so it is tested before its caption is read; runModalDialog
    // then answers -1. A template in memory has no resource name, so the caption is passed as the
    // name.
    const bool captioned = dialogTemplate != nullptr && dialogTemplate->caption != nullptr;
    return runDialogTemplate(instance, dialogTemplate, owner, dialogProc,
                             captioned ? dialogTemplate->caption : "");
}

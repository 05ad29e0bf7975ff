// MessageBox: a dialog made from a template built at run time. Its buttons are controls; its
// procedure paints the icon and the text and ends the box with the id of the button pressed.
#include "user/dialogs/dialog_box.h"
#include "user/dialogs/dialog_focus.h"
#include "user/dialogs/message_box_layout.h"

#include "kernel/proc_instance.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/menu.h>

#include <unordered_map>

namespace {

// The pictures of the boxes on the screen (a box may open over another).
std::unordered_map<HWND, const MessageBoxLayout*>& shownBoxes() {
    static std::unordered_map<HWND, const MessageBoxLayout*> boxes;
    return boxes;
}

void paintPicture(HWND box) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(box, &paint);
    const auto shown = shownBoxes().find(box);
    if (shown != shownBoxes().end()) {
        const MessageBoxPicture& picture = shown->second->picture;
        if (picture.icon != 0) DrawIcon(dc, picture.iconAt.x, picture.iconAt.y, picture.icon);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        int y = picture.textAt.y;
        for (const std::string& line : picture.lines) {
            TextOut(dc, picture.textAt.x, y, line.c_str(), static_cast<int>(line.size()));
            y += picture.lineHeight;
        }
    }
    EndPaint(box, &paint);
}

// A button ends the box with its id. Escape (and Close) ask for IDCANCEL, which a box without
// a Cancel button answers with OK where it has one.
void answer(HWND box, WORD id) {
    if (GetDlgItem(box, id) != 0)
        EndDialog(box, id);
    else if (id == IDCANCEL && GetDlgItem(box, IDOK) != 0)
        EndDialog(box, IDOK);
}

LRESULT messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* layout = reinterpret_cast<const MessageBoxLayout*>(lParam);
        shownBoxes()[box] = layout;
        focusControl(box, GetDlgItem(box, layout->defaultId));
        // Close on the system menu asks what Escape asks, which only Cancel or a lone OK answer.
        if (GetDlgItem(box, IDCANCEL) == 0 && GetDlgItem(box, IDOK) == 0) {
            EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
        return FALSE;
    }
    case WM_PAINT:
        paintPicture(box);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED) answer(box, wParam);
        return TRUE;
    case WM_DESTROY:
        shownBoxes().erase(box);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    if (owner != 0 && !IsWindow(owner)) return 0;
    const std::string message = text != nullptr ? text : "";
    const LPCSTR shownCaption = caption != nullptr ? caption : "Error";
    const MessageBoxLayout layout = layOutMessageBox(message, shownCaption, style);
    const DialogTemplate boxTemplate{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                     .x = 0,
                                     .y = 0,
                                     .width = layout.width,
                                     .height = layout.height,
                                     .caption = shownCaption,
                                     .items = layout.buttons.data(),
                                     .count = layout.buttons.size()};
    static const FARPROC procedure = kernel::lastingProcInstance(messageBoxProc);
    MessageBeep(style & MB_ICONMASK);
    const int result = runModalDialog({.instance = 0,
                                       .dialogTemplate = &boxTemplate,
                                       .owner = owner,
                                       .procedure = procedure,
                                       .initParam = reinterpret_cast<LPARAM>(&layout),
                                       .kind = ModalBoxKind::MessageBox,
                                       .name = message,
                                       .systemModal = (style & MB_SYSTEMMODAL) != 0});
    return result == -1 ? 0 : result;
}

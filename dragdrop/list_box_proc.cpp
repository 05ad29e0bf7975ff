#include "dragdrop/list_box_proc.h"

#include "dirwin/entry_table.h"

#include <platform/controls.h>
#include <platform/keys.h>
#include <platform/user.h>

// For now the subclass adds Enter only; the drag of the selection, the right click that
// toggles one item and the drop on a target come with the drag tracking.
LRESULT LISTBOXPROC(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(listBox);
    switch (message) {
    case WM_KEYDOWN:
        // The parent opens or runs its lowest selected item, as on a double click; the list
        // box still gets the key.
        if (wParam == VK_RETURN) {
            SendMessage(parent, WM_COMMAND, LIST_BOX_ID, MAKELONG(listBox, LBN_DBLCLK));
        }
        break;
    default:
        break;
    }
    auto ownProcedure = static_cast<FARPROC>(GetWindowLong(parent, GWL_LIST_BOX_PROC));
    return CallWindowProc(ownProcedure, listBox, message, wParam, lParam);
}

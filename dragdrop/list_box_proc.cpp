#include "dragdrop/list_box_proc.h"

#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "dragdrop/drag_targets.h"
#include "dragdrop/drop_dispatch.h"
#include "dragdrop/list_geometry.h"

#include <platform/controls.h>
#include <platform/keys.h>
#include <platform/user.h>

#include <cstdint>

namespace {

POINT pointOfParam(LPARAM lParam) {
    auto value = static_cast<DWORD>(lParam);
    return {static_cast<std::int16_t>(LOWORD(value)), static_cast<std::int16_t>(HIWORD(value))};
}

void notifyParent(HWND listBox, WORD notification) {
    SendMessage(GetParent(listBox), WM_COMMAND, LIST_BOX_ID, MAKELONG(listBox, notification));
}

// The list index of a visible position.
WPARAM indexOf(HWND listBox, int position) {
    return static_cast<WPARAM>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0) + position);
}

bool isSelected(HWND listBox, int position) {
    return SendMessage(listBox, LB_GETSEL, indexOf(listBox, position), 0) > 0;
}

// A right click selects or deselects the item under the mouse alone; a click on no item
// changes nothing.
void toggleItemAt(HWND listBox, POINT point) {
    SetFocus(GetParent(listBox));
    int position = visiblePositionAt(listBox, point);
    if (position < 0) return;
    BOOL select = isSelected(listBox, position) ? FALSE : TRUE;
    SendMessage(listBox, LB_SETSEL, static_cast<WPARAM>(select),
                static_cast<LPARAM>(indexOf(listBox, position)));
    RECT item = visiblePositionRect(listBox, position);
    InvalidateRect(listBox, &item, TRUE);
    notifyParent(listBox, LBN_SELCHANGE);
}

// A press on a selected item without Control or Shift drags the selection as it stands.
bool pressStartsDrag(HWND listBox, WPARAM keys, POINT point) {
    if ((keys & (MK_CONTROL | MK_SHIFT)) != 0) return false;
    int position = visiblePositionAt(listBox, point);
    if (position < 0 || !isSelected(listBox, position)) return false;
    beginDrag(listBox, position);
    return true;
}

} // namespace

LRESULT LISTBOXPROC(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        // The parent opens or runs its lowest selected item, as on a double click; the list
        // box still gets the key.
        if (wParam == VK_RETURN) notifyParent(listBox, LBN_DBLCLK);
        break;
    case WM_RBUTTONDOWN:
        // The selection being dragged stays as it was pressed.
        if (dragState.dragging != 0) return 0;
        toggleItemAt(listBox, pointOfParam(lParam));
        break;
    case WM_LBUTTONDOWN:
        // The list box never sees the press that starts a drag, so the selection stays.
        if (pressStartsDrag(listBox, wParam, pointOfParam(lParam))) return 0;
        forgetDrag();
        break;
    case WM_MOUSEMOVE:
        if (dragState.dragging != 0) {
            followDrag(listBox, pointOfParam(lParam));
            return 0;
        }
        SetCursor(arrowCursor);
        break;
    case WM_LBUTTONUP:
        if (dragState.dragging != 0) {
            dispatchDrop(listBox);
            endDrag();
            return 0;
        }
        forgetTarget();
        break;
    default:
        break;
    }
    auto ownProcedure = static_cast<FARPROC>(GetWindowLong(GetParent(listBox), GWL_LIST_BOX_PROC));
    return CallWindowProc(ownProcedure, listBox, message, wParam, lParam);
}

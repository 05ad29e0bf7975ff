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

// A press on a selected item without Control or Shift may drag the selection as it stands:
// it is held until the mouse moves out of the double-click square or the button is released.
bool pressMayStartDrag(HWND listBox, WPARAM keys, POINT point) {
    if ((keys & (MK_CONTROL | MK_SHIFT)) != 0) return false;
    int position = visiblePositionAt(listBox, point);
    if (position < 0 || !isSelected(listBox, position)) return false;
    holdPress(listBox, point, position, keys);
    return true;
}

// The mouse moved while a press is held: beyond the double-click square the drag begins. A
// press whose button is up, or whose capture another window took, is over. Answers whether
// the press is still held.
bool pressStillHeld(HWND listBox, WPARAM keys, POINT point) {
    if ((keys & MK_LBUTTON) == 0 || GetCapture() != listBox) {
        forgetDrag();
        return false;
    }
    if (!leftPressSquare(point)) return true;
    beginDrag(listBox);
    return false;
}

LRESULT callOwnProcedure(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    auto ownProcedure = static_cast<FARPROC>(GetWindowLong(GetParent(listBox), GWL_LIST_BOX_PROC));
    return CallWindowProc(ownProcedure, listBox, message, wParam, lParam);
}

// A held press released without a drag is the list box's own click, which it sees now:
// it selects that item alone, or opens it as the second click of a double click.
void clickHeldPress(HWND listBox, WPARAM releaseKeys, LPARAM releasePoint) {
    POINT point = dragState.pressPoint;
    WPARAM keys = dragState.pressKeys;
    forgetDrag();
    callOwnProcedure(listBox, WM_LBUTTONDOWN, keys,
                     MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    callOwnProcedure(listBox, WM_LBUTTONUP, releaseKeys, releasePoint);
    if (GetCapture() == listBox) ReleaseCapture();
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
        // The selection being pressed or dragged stays as it was pressed.
        if (dragState.dragging != 0 || dragState.pressed != 0) return 0;
        toggleItemAt(listBox, pointOfParam(lParam));
        break;
    case WM_LBUTTONDOWN:
        // The list box does not see a press that may start a drag, so the selection stays.
        if (pressMayStartDrag(listBox, wParam, pointOfParam(lParam))) return 0;
        forgetDrag();
        break;
    case WM_MOUSEMOVE:
        if (dragState.pressed != 0 && pressStillHeld(listBox, wParam, pointOfParam(lParam))) {
            return 0;
        }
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
        if (dragState.pressed != 0) {
            clickHeldPress(listBox, wParam, lParam);
            return 0;
        }
        forgetTarget();
        break;
    default:
        break;
    }
    return callOwnProcedure(listBox, message, wParam, lParam);
}

// What a control asks of its parent and tells it: colours before drawing, owner drawing, and
// notifications of what the user did.
#pragma once

#include <platform/user.h>

// WM_CTLCOLOR to the parent (a top-level control asks DefWindowProc): the colours it sets
// stay in the device context; answers the brush for the background, never 0.
HBRUSH controlColours(HWND control, HDC hdc, WORD kind);
// WM_COMMAND to the parent: the control's id, its handle and the notification code.
void notifyParent(HWND control, WORD code);
// WM_MEASUREITEM or WM_DRAWITEM to the parent, with the control's id in wParam.
void sendOwnerDrawRecord(HWND control, UINT message, void* record);

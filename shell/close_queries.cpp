/*
 * Walks the live z-order of the MDI client's children, looking up the next child only after the
 * current one has answered.
 */
#include "shell/close_queries.h"

#include "base/app_windows.h"

#include <platform/user.h>

bool isDocument(HWND child) {
    return GetWindow(child, GW_OWNER) == 0 && child != hwndTrash;
}

BOOL queryCloseChildren() {
    for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!isDocument(child)) continue;
        if (SendMessage(child, WM_QUERYENDSESSION, 0, 0) == 0) return FALSE;
    }
    return TRUE;
}

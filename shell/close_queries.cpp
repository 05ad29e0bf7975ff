#include "shell/close_queries.h"

#include "shell/app_windows.h"

#include <platform/user.h>

BOOL queryCloseChildren() {
    for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // A child with an owner is the title of a minimized child, not a document.
        if (GetWindow(child, GW_OWNER) != 0 || child == hwndTrash) continue;
        if (SendMessage(child, WM_QUERYENDSESSION, 0, 0) == 0) return FALSE;
    }
    return TRUE;
}

#include "dirwin/list_refresh.h"

#include "base/app_windows.h"
#include "dirwin/directory_scan.h"
#include "dirwin/directory_window.h"

#include <platform/gdi.h>
#include <platform/resource.h>
#include <platform/text.h>

namespace {

constexpr int CLASS_NAME_SIZE = 21;

bool isDirectoryWindow(HWND window) {
    char className[CLASS_NAME_SIZE];
    // A handle that names no window (any more) has no class name to compare.
    if (GetClassName(window, className, CLASS_NAME_SIZE) == 0) return false;
    return lstrcmpi(className, DIR_WINDOW_CLASS) == 0;
}

} // namespace

int refreshList(HWND window, LPCSTR path) {
    if (window == 0) return 0;
    const bool directory = isDirectoryWindow(window);
    // An icon keeps its old listing until it is opened and refreshed again.
    if (directory && IsIconic(window)) return 0;
    if (!directory && window != hwndTrash && window != hwndFree) return 0;
    SetCursor(LoadCursor(0, IDC_WAIT));
    const int result = directory ? refreshDirectoryWindow(window, path)
                                 : static_cast<int>(SendMessage(window, WM_REFRESH_LIST, 0,
                                                                reinterpret_cast<LPARAM>(path)));
    SetCursor(LoadCursor(0, IDC_ARROW));
    return result;
}

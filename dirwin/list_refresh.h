// refreshList, the one operation that brings any list window up to date. A directory window
// is scanned again from the disk (dirwin/directory_scan.h); a window of another kind, the
// trash or the Disk Free Space window, is sent WM_REFRESH_LIST and refreshes itself.
#pragma once

#include <platform/types.h>
#include <platform/user.h>

// "Bring yourself up to date", answered by the trash window and the Disk Free Space window:
// lParam is refreshList's path (an LPCSTR, or nullptr), the answer 1 done or 0.
constexpr UINT WM_REFRESH_LIST = WM_USER + 0x100;

// window: any window, or 0. path: nullptr to read the window's directory again (keeping the
// first visible item), a directory path (ANSI, with or without a trailing backslash), or a
// text beginning with ".." for the parent of the window's directory; for the Disk Free Space
// window, a text whose first character names the one drive to count again. The wait cursor
// shows meanwhile. 1 when the listing was rebuilt, else 0; an iconic directory window keeps
// its listing until it is opened, and any other window has none (0).
int refreshList(HWND window, LPCSTR path);

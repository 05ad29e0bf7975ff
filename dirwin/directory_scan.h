// The scan of a directory window: its directory read again from the disk, filtered by the
// include filter, without what the trash holds, sorted and measured into the window's tables,
// and its list box filled again. The refresh of every list window goes through refreshList
// (dirwin/list_refresh.h), which calls this for a directory window.
#pragma once

#include <platform/types.h>

// path: nullptr to read the window's directory again (keeping the first visible item), a
// directory path (ANSI, with or without a trailing backslash), or a text beginning with ".."
// for the parent of the window's directory. 1 when the listing was rebuilt, else 0 after the
// failure was shown; once the title names the directory, a failure leaves the window listing
// nothing, its header saying so.
int refreshDirectoryWindow(HWND window, LPCSTR path);

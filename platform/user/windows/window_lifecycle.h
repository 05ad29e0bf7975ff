// Creating and destroying windows.
#pragma once

#include <platform/user.h>

// Told of every window as it goes, after its WM_NCDESTROY, while its handle is still valid:
// for the platform's own data kept by window (menus, scroll bars).
using DestroyListener = void (*)(HWND hwnd);
void addDestroyListener(DestroyListener listener);

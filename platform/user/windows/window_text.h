// A window's own title, as DefWindowProc keeps it.
#pragma once

#include <platform/user.h>

// Stores the title; the program's frame shows it as the host window's title, and a caption
// is painted again.
void storeWindowText(HWND hwnd, LPCSTR text);

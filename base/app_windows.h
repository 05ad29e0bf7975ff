// The program-wide window handles and instance values. Each has one writer, named beside it;
// everyone else reads it.
#pragma once

#include <platform/types.h>

// Written by the program entry (shell/startup.cpp).
extern HINSTANCE instanceHandle;
extern FARPROC listBoxProcInstance; // the list box subclass, installed in every list
extern HACCEL accelTable;
extern HWND hwndFrame;

// Written by the frame's creation (shell/frame_window.cpp).
extern HWND hwndMDIClient;
// Written by the trash window's creation (trash/trash_window.cpp).
extern HWND hwndTrash;
// Written by the Disk Free Space window's creation and destruction
// (trash/free_space_window.cpp); 0 while it is closed.
extern HWND hwndFree;

// The active MDI child and its list box, written by noteActiveChild alone, which the children
// call on activation.
extern HWND hwndActive;
extern HWND hwndActiveList;

// WM_MDIACTIVATE of an MDI child: child and list name it and its list box while it is active
// (the Disk Free Space window, which has no list, names itself twice), and are 0 once it is
// not.
void noteActiveChild(HWND child, HWND list);

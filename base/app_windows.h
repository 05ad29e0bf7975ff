// The program-wide window handles and instance values.
#pragma once

#include <platform/types.h>

extern HINSTANCE instanceHandle;
extern FARPROC listBoxProcInstance; // the list box subclass, installed in every list
extern HACCEL accelTable;

extern HWND hwndFrame;
extern HWND hwndMDIClient;
extern HWND hwndTrash;
extern HWND hwndFree; // 0 while the Disk Free Space window is closed
// The active MDI child and its list box, kept by the children on activation; the Disk
// Free Space window sets both to itself.
extern HWND hwndActive;
extern HWND hwndActiveList;

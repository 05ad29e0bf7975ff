// The program-wide state, defined in one place.
#include "base/app_settings.h"
#include "base/app_windows.h"

AppSettings appSettings;

HINSTANCE instanceHandle;
FARPROC listBoxProcInstance;
HACCEL accelTable;

HWND hwndFrame;
HWND hwndMDIClient;
HWND hwndTrash;
HWND hwndFree;
HWND hwndActive;
HWND hwndActiveList;

// Both handles change in one call, so the active child is not left paired with the previous
// child's list box.
void noteActiveChild(HWND child, HWND list) {
    hwndActive = child;
    hwndActiveList = list;
}

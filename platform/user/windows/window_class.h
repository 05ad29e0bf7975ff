// Window classes: the program's, registered with RegisterClass, and the system's (the
// controls), registered by the platform itself. Names are compared without regard to case.
#pragma once

#include <platform/user.h>

#include <string>
#include <vector>

struct WindowClass {
    std::string name; // as registered
    UINT style = 0;
    FARPROC procedure = 0; // a procedure instance
    int windowExtraBytes = 0;
    std::vector<BYTE> extraBytes;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;
    WORD menuId = 0; // an integer menu name
    bool system = false;
    int windowCount = 0;
};

// The class of that name: the program's first, then the system's. nullptr when none.
WindowClass* findWindowClass(LPCSTR name);
// What registers the system's classes (system_classes.cpp, above the window manager): called
// once, when a class is first looked up.
void setSystemClassRegistration(void (*registerSystemClasses)());
// Registers a class of the platform (a control), visible to every program.
bool registerSystemClass(const WNDCLASS& windowClass);
// The class menu's name as LoadMenu takes it: a string, or an integer name.
LPCSTR classMenuName(const WindowClass& windowClass);
// Forgets the program's classes (tests start again from nothing).
void unregisterProgramClasses();

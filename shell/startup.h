// The program's start and its message loop. The program entry (WinMain of
// <platform/program.h>) runs them in this order; tests run them one by one.
#pragma once

#include <platform/types.h>

// The first instance's checks and classes: the Windows and DOS versions (each too old a
// version is told to the user), the critical-error mode, then TraloClass, TraloDirClass,
// TraloRmClass and TraloFreeClass. FALSE at the first failure.
BOOL registerWindowClasses(HINSTANCE instance);

// Creates the frame and shows it, creates and fills the trash window, reads the settings
// (which may open the Disk Free Space window), sets the include filter and the program
// extensions, reads the locale values, loads the accelerators and opens a directory window
// for the command line when it is not empty. FALSE when the frame, the MDI client, the
// working buffer or the accelerators could not be had.
BOOL startInstance(HINSTANCE instance, LPCSTR commandLine, int showCommand);

// Takes and dispatches messages until the quit message and answers its parameter. Each goes
// to the MDI system keys, then to the accelerators, then is translated and dispatched.
int runMessageLoop();

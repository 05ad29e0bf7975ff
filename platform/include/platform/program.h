// Program start and the running program: entry, versions, procedure instances, starting
// other programs.
#pragma once

#include "types.h"

// Show commands, for the program entry, WinExec and ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// The program's entry, written by the program and called by the platform's main():
// instance, previous instance (0), the arguments joined by single blanks, the show command.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Low byte: Windows major version, next byte: minor; high word: DOS version (major in the
// high byte).
DWORD GetVersion();

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
UINT SetErrorMode(UINT mode);

FARPROC MakeProcInstance(WNDPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
// The procedure a procedure instance stands for; nullptr for a stale or unknown one.
WNDPROC ProcInstanceTarget(FARPROC procedure);

// Starts the program named by a DOS path, detached. Above 31 on success; 2 file not found,
// 3 path not found, 11 not a program, 0 out of memory.
UINT WinExec(LPCSTR commandLine, int showCommand);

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

// Returns the mode before. With SEM_FAILCRITICALERRORS a drive that is not ready fails the
// call that touched it instead of asking the user.
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
UINT SetErrorMode(UINT mode);

// A new procedure instance on every call (0 for no procedure); the instance handle is not
// needed here. FreeProcInstance makes it stale; the instances that window classes hold
// are never freed.
FARPROC MakeProcInstance(WNDPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
// The procedure a procedure instance stands for; nullptr for a stale or unknown one.
WNDPROC ProcInstanceTarget(FARPROC procedure);

// Starts a program, detached: in a session of its own, with no terminal and none of
// Tralo's files, and never a child left to reap. The command line is the program's DOS
// path and, after a blank, its arguments, split at blanks without any quoting; the program
// is the longest part ending at a blank that names an existing file, so a name with blanks
// runs too. No shell is involved. Above 31 on success; 2 file not found, 3 path not found,
// 11 not a program (not executable or of no known format), 0 out of system resources.
UINT WinExec(LPCSTR commandLine, int showCommand);

// Text: the Windows (ANSI, Windows-1252) and OEM (code page 437) character sets, case,
// comparison and formatting.
#pragma once

#include "types.h"

// Convert between the two character sets; source and destination may be the same buffer.
BOOL AnsiToOem(LPCSTR source, LPSTR destination);
BOOL OemToAnsi(LPCSTR source, LPSTR destination);
void AnsiToOemBuff(LPCSTR source, LPSTR destination, UINT length);
void OemToAnsiBuff(LPCSTR source, LPSTR destination, UINT length);

// Case by the Windows character set; in place, returning the string.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

int lstrcmp(LPCSTR a, LPCSTR b);  // with case
int lstrcmpi(LPCSTR a, LPCSTR b); // without case, by the Windows character set
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcat(LPSTR destination, LPCSTR source);

// Formats %s, %c, %d, %u, %x, %ld, %lu, %lx with width and the 0 and - flags; %% for a percent.
// Writes at most 1024 bytes, the terminator included, and returns the length written.
// %d and %u take int arguments; %ld and %lu take long arguments.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

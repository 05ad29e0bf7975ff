// Text: the Windows (ANSI, Windows-1252) and OEM (code page 437) character sets, case,
// comparison and formatting. A null string pointer counts as an empty string.
#pragma once

#include "types.h"

#include <cstdarg>

// Convert between the two character sets, through the tables built from iconv: exact where
// both sets hold the character, else the nearest one or '?'. Source and destination may be
// the same buffer. The Buff forms convert exactly length bytes, NULs included.
BOOL AnsiToOem(LPCSTR source, LPSTR destination);
BOOL OemToAnsi(LPCSTR source, LPSTR destination);
void AnsiToOemBuff(LPCSTR source, LPSTR destination, UINT length);
void OemToAnsiBuff(LPCSTR source, LPSTR destination, UINT length);

// Case by the Windows character set (a with grave to A with grave, y diaeresis to 0x9F; the
// sharp s stays); in place, returning the string.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

// Negative, 0 or positive. lstrcmpi compares the upper-cased bytes; lstrcmp orders the
// same way and then, for strings that differ only in case, puts small letters first
// ("apple" < "Apple" < "banana"), so it is 0 only for equal strings.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcat(LPSTR destination, LPCSTR source);

// Formats %s, %c, %d (or %i), %u, %x, %X, each optionally with l, and %%; a field may have
// the flags - (align left) and 0 (pad a number with zeros) and a width, as in "%2d",
// "%02d" or "%-12s". An unknown conversion writes its letter.
//
// Arguments: %d, %u, %x and %c take an int or UINT; %ld, %lu and %lx take a LONG or DWORD.
// Both are 32 bits here (the 'l' kept its meaning of 32 bits from the original, where int
// was 16), so both read an int-sized argument: pass LONG or DWORD, never a host long.
// %s takes a string (a null one writes "(null)").
//
// Writes at most 1024 bytes, the terminator included, and returns the length written.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);

// Profiles (initialisation files) and the Windows directory.
//
// A profile is read afresh on every call. Section and key are matched without regard to
// case; the first matching key of the first matching section wins; blanks around the value
// are removed, then one pair of quotes around it. A missing file, section or key gives the
// default. Any bytes are safe: long lines, CR LF or LF, junk, a directory in the file's place.
#pragma once

#include "types.h"

// The value, or the default, copied up to size - 1 bytes and NUL-terminated; returns the
// length copied. WIN.INI in the Windows directory.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
// The decimal number the value begins with; 0 for a value that begins with none (a minus
// sign included); the default when the key is absent.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);

// A bare file name means the file in the Windows directory (its case not minded);
// otherwise a DOS path.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// The DOS path of the Windows directory (made when missing) and its length; when the
// buffer is too small, nothing is copied and the answer is the size needed, terminator
// included; 0 when there is no usable directory.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

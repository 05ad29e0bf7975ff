// Profiles (initialisation files) and the Windows directory.
//
// A profile is read afresh on every call. Section and key are matched without regard to
// case; the first matching key of the first matching section wins; blanks around the value
// are removed, then one pair of quotes around it. A missing file, section or key gives the
// default. Any bytes are safe: long lines, CR LF or LF, junk, a directory in the file's place;
// a symbolic link there is taken as no file.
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

// Writes a private profile whole, as the text given, byte for byte; the file name as for
// GetPrivateProfileString, so a bare name reaches the Windows directory whether or not a drive
// does. The old file stays whole until the new one is complete on the disk and then gives way
// to it: a full disk or a crash never leaves it cut short. A read-only file is not replaced. A
// symbolic link in the file's place is neither read nor written through: the profile readers
// take it as no file, and this puts the new file in the link's place. FALSE when the file
// could not be written whole.
BOOL WritePrivateProfileFile(LPCSTR fileName, LPCSTR text, UINT length);

// The DOS path of the Windows directory (made when missing) and its length; when the
// buffer is too small, nothing is copied and the answer is the size needed, terminator
// included; 0 when there is no usable directory.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

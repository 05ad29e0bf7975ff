// Profiles (initialisation files) and the Windows directory.
#pragma once

#include "types.h"

// WIN.INI in the Windows directory.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);

// A bare file name means the file in the Windows directory; otherwise a DOS path.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size, LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// The DOS path of the Windows directory; returns its length, 0 on failure.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

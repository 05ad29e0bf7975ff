// The private settings file zqwin.ini in the Windows directory: the View and Options choices,
// read once at start-up and rewritten whole when the frame closes.
#pragma once

#include <platform/types.h>

// Reads the nine keys of section "Tralo" into appSettings through the working buffer of
// start-up; absent keys take their defaults. DiskFreeSpace=Yes opens the Disk Free Space
// window at that moment.
void loadSettings(LPSTR buffer, int bufferSize);

// Rewrites the whole file, byte for byte, replacing the old one only once the new one is
// complete. A file that cannot be written, in a Windows directory that is missing or not
// writable, is reported ("Unable to save menu settings") and the old one stays; no buffer
// skips the save.
void saveSettings();

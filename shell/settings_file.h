// The private settings file zqwin.ini in the Windows directory: the View and Options choices,
// read once at start-up and rewritten whole when the frame closes.
#pragma once

#include <platform/types.h>

// Reads the nine keys of section "Tralo" into appSettings through the working buffer of
// start-up; absent keys take their defaults. DiskFreeSpace=Yes opens the Disk Free Space
// window at that moment.
void loadSettings(LPSTR buffer, int bufferSize);

// Rewrites the whole file, byte for byte. A file that cannot be written is reported
// ("Unable to save menu settings"); no buffer or no usable Windows directory skips the save.
void saveSettings();

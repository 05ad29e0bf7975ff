// The one place where the file engine tells the trashed paths (fileops/trashed_paths.h) that a
// path left the disk, so an entry collected in the trash and deleted by another road does not
// stay listed there.
#pragma once

#include <platform/types.h>

// path: the full OEM path as the deletion received it.
void noteGoneFromDisk(LPCSTR path);

// The file engine's working buffers for paths and message texts: fixed local blocks, locked
// for as long as they are held.
#pragma once

#include <platform/types.h>

struct LocalBuffer {
    HLOCAL block;
    LPSTR text;
};

// Allocates and locks a buffer of that many bytes. On failure shows the memory message to
// the user and answers FALSE, holding nothing.
BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes);
void freeLocalBuffer(LocalBuffer* buffer);

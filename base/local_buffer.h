// Working buffers for paths and message texts: fixed local blocks, zero-filled, locked for as
// long as they are held.
#pragma once

#include <platform/types.h>

struct LocalBuffer {
    HLOCAL block;
    LPSTR text;
};

// Allocates and locks a buffer of that many bytes. On failure tells the user ("Out of Local
// Heap!", or "Unable to lock memory" when the block cannot be locked) and answers FALSE,
// holding nothing.
BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes);

// The same with the caller's own message for either failure; nullptr shows none.
BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes, void (*showFailure)());

void freeLocalBuffer(LocalBuffer* buffer);

/*
 * Allocates and locks a local block as one step, so that a caller holds either a usable pointer or
 * two cleared fields. Both public overloads go through allocateAndLock and differ only in the
 * messages they pass. A buffer obtained this way is released once, by freeLocalBuffer.
 */
#include "base/local_buffer.h"

#include "base/memory_messages.h"

#include <platform/memory.h>

namespace {

BOOL allocateAndLock(LocalBuffer* buffer, UINT bytes, void (*showNoBlock)(), void (*showNoLock)()) {
    buffer->block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, bytes);
    buffer->text = nullptr;
    if (buffer->block == 0) {
        if (showNoBlock != nullptr) showNoBlock();
        return FALSE;
    }
    buffer->text = static_cast<LPSTR>(LocalLock(buffer->block));
    if (buffer->text == nullptr) {
        // Freed here because the caller, answered FALSE, has no handle left to release.
        LocalFree(buffer->block);
        buffer->block = 0;
        if (showNoLock != nullptr) showNoLock();
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes) {
    return allocateAndLock(buffer, bytes, showOutOfLocalHeap, showCannotLock);
}

BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes, void (*showFailure)()) {
    return allocateAndLock(buffer, bytes, showFailure, showFailure);
}

void freeLocalBuffer(LocalBuffer* buffer) {
    LocalUnlock(buffer->block);
    LocalFree(buffer->block);
    buffer->block = 0;
    buffer->text = nullptr;
}

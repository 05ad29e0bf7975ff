/*
 * Maps the Local and Global memory calls onto the two heaps, turning flag bits into booleans and
 * the heaps' answers into handles and BOOLs.
 */
#include <platform/memory.h>

#include "kernel/memory_heap.h"

using kernel::globalHeap;
using kernel::localHeap;

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return localHeap().allocate(bytes, (flags & LMEM_MOVEABLE) != 0, (flags & LMEM_ZEROINIT) != 0);
}

HLOCAL LocalReAlloc(HLOCAL block, UINT bytes, UINT flags) {
    bool grown = localHeap().reallocate(block, bytes, (flags & LMEM_ZEROINIT) != 0,
                                        (flags & LMEM_MOVEABLE) != 0);
    // The handle stays the same even when the bytes move. 0 means the resize failed, and the old
    // block is still held under its handle.
    return grown ? block : 0;
}

void* LocalLock(HLOCAL block) {
    return localHeap().lock(block);
}

BOOL LocalUnlock(HLOCAL block) {
    // TRUE means locks remain, so the last unlock answers FALSE.
    return localHeap().unlock(block) ? TRUE : FALSE;
}

UINT LocalSize(HLOCAL block) {
    return static_cast<UINT>(localHeap().size(block));
}

HLOCAL LocalFree(HLOCAL block) {
    // 0 means freed; a stale or still locked handle comes back unchanged.
    return localHeap().release(block) ? 0 : block;
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return globalHeap().allocate(bytes, (flags & GMEM_MOVEABLE) != 0, (flags & GMEM_ZEROINIT) != 0);
}

void* GlobalLock(HGLOBAL block) {
    return globalHeap().lock(block);
}

BOOL GlobalUnlock(HGLOBAL block) {
    return globalHeap().unlock(block) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    return globalHeap().release(block) ? 0 : block;
}

DWORD GlobalCompact(DWORD) {
    return static_cast<DWORD>(globalHeap().largestFreeBlock());
}

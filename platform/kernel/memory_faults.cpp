/*
 * Forwards test controls to the kernel's heaps. Some calls pick one heap by its kind, the reset
 * and the move-on-lock switch go to both, and the compact result goes to the global heap alone.
 */
#include <platform/memory_faults.h>

#include "kernel/memory_heap.h"

namespace {
kernel::MemoryHeap& heapOf(HeapKind heap) {
    // Whatever is not Local means the global heap.
    return heap == HeapKind::Local ? kernel::localHeap() : kernel::globalHeap();
}
} // namespace

void failNthMemoryOperation(HeapKind heap, MemoryOperation operation, int n) {
    heapOf(heap).failNth(operation, n);
}

void setHeapBudget(HeapKind heap, std::size_t bytes) {
    heapOf(heap).setBudget(bytes);
}

void setGlobalCompactResult(DWORD largestFreeBlock) {
    kernel::globalHeap().setLargestFreeBlock(largestFreeBlock);
}

void resetMemoryFaults() {
    kernel::localHeap().clearFaults();
    kernel::globalHeap().clearFaults();
}

void setMoveOnLock(bool on) {
    kernel::localHeap().setMoveOnLock(on);
    kernel::globalHeap().setMoveOnLock(on);
}

std::size_t memoryBlocksInUse(HeapKind heap) {
    return heapOf(heap).blocksInUse();
}

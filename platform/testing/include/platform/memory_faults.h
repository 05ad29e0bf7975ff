// Test hooks of the memory blocks: failures on demand, a heap budget, and moving on every
// lock. They let tests reach every out-of-memory and lock failure path of the program.
#pragma once

#include <platform/types.h>

#include <cstddef>

enum class HeapKind { Local, Global };
enum class MemoryOperation { Allocate, Reallocate, Lock };

// Makes the n-th call from now (1 is the next) of that operation on that heap fail, once.
// Only calls with a live handle count for Reallocate and Lock.
void failNthMemoryOperation(HeapKind heap, MemoryOperation operation, int n);

// Limits the sum of the actual sizes of the heap's blocks; a block that would pass it
// fails to be allocated or to grow.
void setHeapBudget(HeapKind heap, std::size_t bytes);

// Makes GlobalCompact answer this figure, whatever the heap holds.
void setGlobalCompactResult(DWORD largestFreeBlock);

// Takes back every failure, budget and GlobalCompact figure set above.
void resetMemoryFaults();

// With move-on-lock on, a moveable block moves whenever it is locked while unlocked, and
// bytes not asked to be zero and bytes a block has left are filled with patterns.
// Not touched by resetMemoryFaults: the shared test main turns it on for every suite.
void setMoveOnLock(bool on);

// The number of blocks allocated and not yet freed.
std::size_t memoryBlocksInUse(HeapKind heap);

// One heap of blocks behind 16-bit handles. The local and the global heap are two of them.
#pragma once

#include <platform/memory_faults.h>
#include <platform/types.h>

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace kernel {

class MemoryHeap {
  public:
    // Handles are handleTag | (slot + 1), so the two heaps' handles never coincide.
    explicit MemoryHeap(HANDLE handleTag);

    HANDLE allocate(std::size_t bytes, bool moveable, bool zeroFill);
    // False leaves the block as it was. mayMove lets a fixed block move.
    bool reallocate(HANDLE handle, std::size_t bytes, bool zeroFill, bool mayMove);
    void* lock(HANDLE handle);
    // True while the block stays locked.
    bool unlock(HANDLE handle);
    std::size_t size(HANDLE handle);
    bool release(HANDLE handle);
    std::size_t largestFreeBlock() const;

    void failNth(MemoryOperation operation, int n);
    void setBudget(std::size_t bytes);
    void setLargestFreeBlock(std::size_t bytes);
    void clearFaults();
    void setMoveOnLock(bool on) { moveOnLock = on; }
    std::size_t blocksInUse() const { return blockCount; }

  private:
    struct Block {
        std::unique_ptr<std::byte[]> storage;
        std::size_t size = 0;
        int lockCount = 0;
        bool moveable = false;
        bool live = false;
    };

    Block* find(HANDLE handle);
    bool injectedFailure(MemoryOperation operation);
    bool withinBudget(std::size_t oldSize, std::size_t newSize) const;
    bool moveTo(Block& block, std::size_t newSize, bool zeroFill) const;
    void fillFresh(std::byte* bytes, std::size_t count, bool zeroFill) const;
    void markVacated(std::byte* bytes, std::size_t count) const;
    std::size_t takeFreeSlot();

    HANDLE handleTag;
    std::vector<Block> slots;
    // Freed slots, oldest first: a stale handle rarely meets a new block.
    std::deque<std::size_t> freeSlots;
    std::size_t blockCount = 0;
    std::size_t bytesInUse = 0;
    std::size_t budget;
    std::size_t largestFreeOverride = 0;
    bool largestFreeOverridden = false;
    // Calls left until the injected failure of each operation; 0 is none.
    std::array<int, 3> failureCountdown{};
    bool moveOnLock = false;
};

MemoryHeap& localHeap();
MemoryHeap& globalHeap();

} // namespace kernel

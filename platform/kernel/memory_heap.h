// One heap of blocks behind 16-bit handles. The local and the global heap are two of them.
#pragma once

#include "kernel/block_storage.h"

#include <platform/types.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace kernel {

// What a test may change about a heap (memory_faults.h, in the testing library): calls that
// fail, a limit on the bytes its blocks take, the figure GlobalCompact answers, and blocks
// that move on every first lock. The program runs without: nothing fails on purpose, and a
// block moves only when it is reallocated.
class HeapFaults {
  public:
    enum class Call { Allocate, Reallocate, Lock };

    virtual ~HeapFaults() = default;
    // Whether this call fails. Reallocations and locks ask only with a live handle.
    virtual bool fails(Call call) = 0;
    // The most bytes the heap's blocks may take together; SIZE_MAX for no limit.
    virtual std::size_t budget() const = 0;
    // GlobalCompact's answer in place of the heap's own, when the test fixed one.
    virtual std::optional<std::size_t> largestFreeBlock() const = 0;
    // Moveable blocks move on every first lock, and bytes not asked to be zero and bytes a
    // block has left are filled with patterns.
    virtual bool movesOnLock() const = 0;
};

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

    // nullptr takes the faults away again. They must outlive the heap's use.
    void setFaults(HeapFaults* faults) { faults_ = faults; }
    std::size_t blocksInUse() const { return blockCount; }

  private:
    struct Block {
        BlockStorage storage;
        std::size_t size = 0;
        int lockCount = 0;
        bool moveable = false;
        bool live = false;
    };

    Block* find(HANDLE handle);
    bool injectedFailure(HeapFaults::Call call) const {
        return faults_ != nullptr && faults_->fails(call);
    }
    std::size_t budget() const;
    bool movesOnLock() const { return faults_ != nullptr && faults_->movesOnLock(); }
    bool withinBudget(std::size_t oldSize, std::size_t newSize) const;
    bool moveTo(Block& block, std::size_t newSize, bool zeroFill, BlockStorage::Move move) const;
    void fillFresh(std::byte* bytes, std::size_t count, bool zeroFill) const;
    void markVacated(std::byte* bytes, std::size_t count) const;
    std::size_t takeFreeSlot();

    HANDLE handleTag;
    std::vector<Block> slots;
    // Freed slots, oldest first: a stale handle rarely meets a new block.
    std::deque<std::size_t> freeSlots;
    std::size_t blockCount = 0;
    std::size_t bytesInUse = 0;
    HeapFaults* faults_ = nullptr;
};

MemoryHeap& localHeap();
MemoryHeap& globalHeap();

} // namespace kernel

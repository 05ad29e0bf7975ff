#include "kernel/memory_heap.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kernel {
namespace {

constexpr std::size_t granule = 16;
constexpr std::size_t largestBlock = std::size_t{256} << 20;
constexpr std::size_t slotLimit = 0x7FFF;
constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

// Fresh bytes that were not asked to be zero, and bytes a block has left: neither pattern
// is 0 or ']', so a caller relying on either shows up at once. Only filled while blocks move
// on every lock (the tests' checking mode): a copy allocates a buffer for every file, and
// filling it twice would cost more than the copy of a small file.
constexpr unsigned char uninitialisedByte = 0xCD;
constexpr unsigned char vacatedByte = 0xDD;

std::size_t roundedSize(std::size_t bytes) {
    if (bytes == 0) return granule;
    return (bytes + granule - 1) / granule * granule;
}

} // namespace

MemoryHeap::MemoryHeap(HANDLE handleTag) : handleTag(handleTag) {}

HANDLE MemoryHeap::allocate(std::size_t bytes, bool moveable, bool zeroFill) {
    if (injectedFailure(HeapFaults::Call::Allocate)) return 0;
    if (bytes > largestBlock) return 0;
    std::size_t size = roundedSize(bytes);
    if (!withinBudget(0, size)) return 0;
    if (slots.size() >= slotLimit && freeSlots.empty()) return 0;
    BlockStorage storage;
    if (!storage.allocate(size)) return 0;
    if (!(zeroFill && storage.paged())) fillFresh(storage.data(), size, zeroFill);

    std::size_t slot = takeFreeSlot();
    slots[slot] = Block{std::move(storage), size, 0, moveable, true};
    ++blockCount;
    bytesInUse += size;
    return static_cast<HANDLE>(handleTag | (slot + 1));
}

bool MemoryHeap::reallocate(HANDLE handle, std::size_t bytes, bool zeroFill, bool mayMove) {
    Block* block = find(handle);
    if (block == nullptr) return false;
    if (injectedFailure(HeapFaults::Call::Reallocate)) return false;
    if (bytes > largestBlock) return false;
    std::size_t oldSize = block->size;
    std::size_t newSize = roundedSize(bytes);
    if (!withinBudget(oldSize, newSize)) return false;

    bool canMove = block->lockCount == 0 && (block->moveable || mayMove);
    if (canMove) {
        // A block that moves on every lock needs no move here: nothing reaches it unlocked.
        if (!moveTo(*block, newSize, zeroFill, BlockStorage::Move::IfNeeded)) return false;
    } else if (newSize > oldSize) {
        return false; // pinned blocks cannot grow
    } else {
        block->size = newSize; // shrinks in place; the storage keeps its length
    }
    bytesInUse = bytesInUse - oldSize + newSize;
    return true;
}

void* MemoryHeap::lock(HANDLE handle) {
    Block* block = find(handle);
    if (block == nullptr) return nullptr;
    if (injectedFailure(HeapFaults::Call::Lock)) return nullptr;
    if (block->lockCount == 0 && block->moveable && movesOnLock()) {
        // Host memory running out only means the block stays where it is.
        moveTo(*block, block->size, false, BlockStorage::Move::Always);
    }
    ++block->lockCount;
    return block->storage.data();
}

bool MemoryHeap::unlock(HANDLE handle) {
    Block* block = find(handle);
    if (block == nullptr || block->lockCount == 0) return false;
    --block->lockCount;
    return block->lockCount > 0;
}

std::size_t MemoryHeap::size(HANDLE handle) {
    Block* block = find(handle);
    return block == nullptr ? 0 : block->size;
}

bool MemoryHeap::release(HANDLE handle) {
    Block* block = find(handle);
    if (block == nullptr || block->lockCount > 0) return false;
    markVacated(block->storage.data(), block->size);
    bytesInUse -= block->size;
    --blockCount;
    *block = Block{};
    freeSlots.push_back(static_cast<std::size_t>((handle & 0x7FFF) - 1));
    return true;
}

std::size_t MemoryHeap::largestFreeBlock() const {
    if (faults_ != nullptr) {
        if (std::optional<std::size_t> fixed = faults_->largestFreeBlock()) return *fixed;
    }
    const std::size_t limit = budget();
    if (limit == unlimited) return largestBlock;
    std::size_t left = limit > bytesInUse ? limit - bytesInUse : 0;
    return std::min(largestBlock, left / granule * granule);
}

std::size_t MemoryHeap::budget() const {
    return faults_ != nullptr ? faults_->budget() : unlimited;
}

MemoryHeap::Block* MemoryHeap::find(HANDLE handle) {
    if ((handle & 0x8000) != handleTag) return nullptr;
    std::size_t number = handle & 0x7FFF;
    if (number == 0 || number > slots.size()) return nullptr;
    Block& block = slots[number - 1];
    return block.live ? &block : nullptr;
}

bool MemoryHeap::withinBudget(std::size_t oldSize, std::size_t newSize) const {
    return bytesInUse - oldSize + newSize <= budget();
}

// Gives the block its new size, at a new address when `move` says so, and marks storage a
// copy left before it is freed.
bool MemoryHeap::moveTo(Block& block, std::size_t newSize, bool zeroFill,
                        BlockStorage::Move move) const {
    auto vacated = [this](std::byte* bytes, std::size_t count) { markVacated(bytes, count); };
    if (!block.storage.resize(newSize, move, vacated)) return false;
    std::size_t kept = std::min(block.size, newSize);
    fillFresh(block.storage.data() + kept, newSize - kept, zeroFill);
    block.size = newSize;
    return true;
}

void MemoryHeap::fillFresh(std::byte* bytes, std::size_t count, bool zeroFill) const {
    if (zeroFill) {
        std::memset(bytes, 0, count);
    } else if (movesOnLock()) {
        std::memset(bytes, uninitialisedByte, count);
    }
}

void MemoryHeap::markVacated(std::byte* bytes, std::size_t count) const {
    if (movesOnLock()) std::memset(bytes, vacatedByte, count);
}

// Unused slots first, then the slot freed longest ago.
std::size_t MemoryHeap::takeFreeSlot() {
    if (slots.size() < slotLimit) {
        slots.emplace_back();
        return slots.size() - 1;
    }
    std::size_t slot = freeSlots.front();
    freeSlots.pop_front();
    return slot;
}

MemoryHeap& localHeap() {
    static MemoryHeap heap(0x0000);
    return heap;
}

MemoryHeap& globalHeap() {
    static MemoryHeap heap(0x8000);
    return heap;
}

} // namespace kernel

/*
 * Chooses by size between heap bytes and an anonymous private mapping, and keeps pointer, capacity
 * and `paged_` in step so that `release` frees a block the way it was obtained. `allocate` starts
 * afresh and drops the old contents, while `resize` keeps them, remapping when both old and new
 * sizes are paged and otherwise copying through a second object. The destructor and move
 * assignment also go through `release`, so each block has one owner.
 */
#include "kernel/block_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace kernel {
namespace {

std::size_t pageLength(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 70000 bytes become 18 pages, 73728 bytes.
    return (bytes + page - 1) / page * page;
}

bool pagedSize(std::size_t bytes) {
    return bytes >= BlockStorage::pageBlockSize;
}

std::byte* mapPages(std::size_t length) {
    void* pages =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : static_cast<std::byte*>(pages);
}

// The pages moved to an address of their own: the host moves the mapping, not the bytes.
std::byte* movePages(std::byte* pages, std::size_t oldLength, std::size_t newLength) {
    // Reserves a free range while the old pages are still mapped, so the new address must differ;
    // MREMAP_FIXED then replaces the reservation.
    void* place = ::mmap(nullptr, newLength, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (place == MAP_FAILED) return nullptr;
    void* moved = ::mremap(pages, oldLength, newLength, MREMAP_MAYMOVE | MREMAP_FIXED, place);
    if (moved == MAP_FAILED) {
        ::munmap(place, newLength);
        return nullptr;
    }
    return static_cast<std::byte*>(moved);
}

std::byte* remapPages(std::byte* pages, std::size_t oldLength, std::size_t newLength) {
    void* moved = ::mremap(pages, oldLength, newLength, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : static_cast<std::byte*>(moved);
}

} // namespace

BlockStorage::BlockStorage(BlockStorage&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      paged_(std::exchange(other.paged_, false)) {}

BlockStorage& BlockStorage::operator=(BlockStorage&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        paged_ = std::exchange(other.paged_, false);
    }
    return *this;
}

BlockStorage::~BlockStorage() {
    release();
}

void BlockStorage::release() {
    if (paged_)
        ::munmap(bytes_, capacity_);
    else
        delete[] bytes_;
    bytes_ = nullptr;
    capacity_ = 0;
    paged_ = false;
}

bool BlockStorage::allocate(std::size_t bytes) {
    // The old block goes first, so a failure here leaves the storage empty.
    release();
    paged_ = pagedSize(bytes);
    capacity_ = paged_ ? pageLength(bytes) : bytes;
    bytes_ = paged_ ? mapPages(capacity_) : new (std::nothrow) std::byte[bytes];
    if (bytes_ == nullptr) {
        capacity_ = 0;
        // Back to the heap state, so that a later `release` deletes a null pointer instead of
        // unmapping it.
        paged_ = false;
    }
    return bytes_ != nullptr;
}

bool BlockStorage::resize(std::size_t bytes, Move move,
                          const std::function<void(std::byte*, std::size_t)>& vacated) {
    if (paged_ && pagedSize(bytes)) {
        std::size_t length = pageLength(bytes);
        // Growth within the last page needs no host call: 70000 to 72000 bytes both take 73728
        // with 4096-byte pages.
        if (move == Move::IfNeeded && length == capacity_) return true;
        std::byte* moved = move == Move::Always ? movePages(bytes_, capacity_, length)
                                                : remapPages(bytes_, capacity_, length);
        if (moved == nullptr) return false;
        bytes_ = moved;
        capacity_ = length;
        return true;
    }
    // Into the C++ heap, out of it or within it: a copy.
    BlockStorage fresh;
    if (!fresh.allocate(bytes)) return false;
    std::size_t kept = std::min(bytes, capacity_);
    if (kept > 0) std::memcpy(fresh.bytes_, bytes_, kept);
    // Called after the copy, so the callback may overwrite the old bytes without harming the new
    // block.
    if (vacated && bytes_ != nullptr) vacated(bytes_, capacity_);
    *this = std::move(fresh);
    return true;
}

} // namespace kernel

// The bytes of one memory block. A small block lives in the C++ heap and moves by a copy; a
// block of pageBlockSize bytes or more has pages of its own, which the host remaps rather
// than copies when the block grows or moves, so that a table of millions of records grows in
// steps of a few records without being copied at each step, nor held twice while it moves.
#pragma once

#include <cstddef>
#include <functional>

namespace kernel {

class BlockStorage {
  public:
    static constexpr std::size_t pageBlockSize = std::size_t{64} << 10;

    enum class Move { IfNeeded, Always };

    BlockStorage() = default;
    BlockStorage(BlockStorage&& other) noexcept;
    BlockStorage& operator=(BlockStorage&& other) noexcept;
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;
    ~BlockStorage();

    // Room for `bytes`, not cleared; false when the host has none.
    bool allocate(std::size_t bytes);
    // Room for `bytes` keeping the first min(old, new) bytes, at a new address when `move` is
    // Always. `vacated` sees the bytes a copy leaves before they are freed. False leaves the
    // storage as it was.
    bool resize(std::size_t bytes, Move move,
                const std::function<void(std::byte*, std::size_t)>& vacated);
    std::byte* data() const { return bytes_; }
    // Paged storage comes from the host cleared.
    bool paged() const { return paged_; }

  private:
    void release();

    std::byte* bytes_ = nullptr;
    std::size_t capacity_ = 0; // the bytes asked for, or the length of a paged block's pages
    bool paged_ = false;
};

} // namespace kernel

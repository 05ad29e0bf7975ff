// The size of a directory tree, as a directory window's size column shows it for each of its
// directories.
#pragma once

#include <platform/types.h>

#include <cstdint>

// The bytes counted below a directory, and whether they are all there are.
struct TreeSize {
    std::uint64_t bytes;
    // False when a directory of the tree (or the tree itself) could not be listed, or its
    // search buffer could not be had: bytes is then a lower bound.
    bool complete;

    bool operator==(const TreeSize&) const = default;
};

// The total of the sizes of every file below a directory (a full OEM path without a trailing
// backslash), hidden and system files too, leaving out what the trash holds. A directory
// whose search buffer cannot be had counts 0, after "Out of Local Heap!".
TreeSize treeSize(LPCSTR path);

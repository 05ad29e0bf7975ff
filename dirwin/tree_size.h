// The size of a directory tree, as a directory window's size column shows it for each of its
// directories, and the fuller count of the same walk that a long operation plans with.
#pragma once

#include "base/operation_progress.h"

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

// What a walk of trees found, added up over every tree walked into it. Start from {} with
// complete set.
struct TreeCensus {
    std::uint64_t entries; // files and directories below the trees walked
    std::uint64_t bytes;
    bool complete; // as TreeSize's
    // The first directory that could not be listed, the first file of hugeFileSize bytes or
    // more, and the deepest path met: full OEM paths, empty when there is none.
    char unlisted[PROGRESS_PATH_SIZE];
    char hugeFile[PROGRESS_PATH_SIZE];
    char deepest[PROGRESS_PATH_SIZE];
    int deepestLength;
    std::uint64_t hugeFileSize; // the caller's bound; 0 looks for none
};

// Adds the tree below path (a directory) to the census. trashed: whether what the trash holds
// is counted, as a copy or deletion of the tree meets it, or left out, as listings do.
void countTree(LPCSTR path, TreeCensus* census, bool trashed);

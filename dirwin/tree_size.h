// The size of a directory tree, as a directory window's size column shows it for each of its
// directories.
#pragma once

#include <platform/types.h>

#include <cstdint>

// The total of the sizes of every file below a directory (a full OEM path without a trailing
// backslash), hidden and system files too, leaving out what the trash holds. A directory
// whose search buffer cannot be had counts 0, after "Out of Local Heap!".
std::uint64_t treeSize(LPCSTR path);

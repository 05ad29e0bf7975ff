// The trees the benchmarks copy, delete, move and size: directories of files below a root, as
// a user's documents lie, and the bytes of their files as du counts them.
#pragma once

#include "side_by_side.h"

#include <ftw.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// `top` directories below the root, each holding `subdirectoriesEach` directories; every one
// of them holds `filesPerDirectory` files, the tree's file i (counted through the tree)
// holding sizeOf(i) bytes.
struct TreeShape {
    int top;
    int subdirectoriesEach;
    int filesPerDirectory;
    std::size_t (*sizeOf)(int index);

    int directories() const { return top * (1 + subdirectoriesEach); }
    int files() const { return directories() * filesPerDirectory; }
};

// Sizes as a user's documents have them: mostly small, some of a few pages.
inline std::size_t documentSize(int index) {
    static const std::size_t sizes[] = {0,     120,   700,   1'500,  3'000,
                                        4'096, 6'000, 9'000, 20'000, 48'000};
    return sizes[static_cast<std::size_t>(index) * 7 % std::size(sizes)];
}

// A few bytes, for trees that are read rather than copied.
inline std::size_t smallSize(int index) {
    return static_cast<std::size_t>(index % 100);
}

inline std::size_t noBytes(int) {
    return 0;
}

// The largest size documentSize and smallSize give.
constexpr std::size_t largestTreeFile = 48'000;

inline void fillTreeDirectory(const std::string& directory, const TreeShape& shape, int& index) {
    static const std::vector<char> bytes = variedBytes(largestTreeFile);
    if (::mkdir(directory.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + directory);
    for (int i = 0; i < shape.filesPerDirectory; ++i, ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "/F%05d.DAT", i);
        writeFile(directory + name, bytes.data(), shape.sizeOf(index));
    }
}

// Makes the root and the tree below it.
inline void makeTree(const std::string& root, const TreeShape& shape) {
    if (::mkdir(root.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + root);
    int index = 0;
    char name[32];
    for (int top = 0; top < shape.top; ++top) {
        std::snprintf(name, sizeof name, "/DIR%02d", top);
        std::string directory = root + name;
        fillTreeDirectory(directory, shape, index);
        for (int sub = 0; sub < shape.subdirectoriesEach; ++sub) {
            std::snprintf(name, sizeof name, "/SUB%02d", sub);
            fillTreeDirectory(directory + name, shape, index);
        }
    }
}

// "50,000 files in 500 dirs"
inline std::string treeText(const TreeShape& shape) {
    return countText(shape.files()) + " files in " + countText(shape.directories()) + " dirs";
}

// `du -sb --apparent-size TREE`, with its start-up measured on an empty directory.
inline ToolRun duOf(const std::string& tree, const std::string& emptyDirectory) {
    return {{"du", "-sb", "--apparent-size", tree},
            {"du", "-sb", "--apparent-size", emptyDirectory},
            nullptr};
}

// The bytes of the files below path, links not followed: du's apparent size less the
// directories' own sizes, which du counts and a tree size does not.
inline std::uint64_t fileBytesByDu(const std::string& path) {
    std::uint64_t total = std::stoull(toolOutput({"du", "-sb", "--apparent-size", path}));
    static std::uint64_t directoryBytes;
    directoryBytes = 0;
    auto addDirectory = [](const char*, const struct stat* status, int kind, FTW*) {
        if (kind == FTW_D) directoryBytes += static_cast<std::uint64_t>(status->st_size);
        return 0;
    };
    if (::nftw(path.c_str(), addDirectory, 64, FTW_PHYS) != 0) {
        throw std::runtime_error("cannot walk " + path);
    }
    return total - directoryBytes;
}

} // namespace bench

#include "fileops/trashed_paths.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Looks paths up by string_view, so that no look-up copies the path it is asked about.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
        return std::hash<std::string_view>{}(path);
    }
};

struct TrashIndex {
    HWND trash;
    HLOCAL tableBlock;
    WORD count;
    // How many records hold each path: the same path may be dropped twice.
    std::unordered_map<std::string, WORD, PathHash, std::equal_to<>> records;
};

TrashIndex trashIndex;

} // namespace

bool trashIndexInStep(HWND trash, HLOCAL tableBlock, WORD count) {
    return trashIndex.trash == trash && trashIndex.tableBlock == tableBlock &&
           trashIndex.count == count;
}

void rebuildTrashIndex(HWND trash, HLOCAL tableBlock, const DirEntry* table, WORD count,
                       const char* pool) {
    trashIndex.trash = trash;
    trashIndex.tableBlock = tableBlock;
    trashIndex.count = 0;
    trashIndex.records.clear();
    for (WORD i = 0; i < count; ++i)
        addToTrashIndex(pool + table[i].nameOffset);
}

void addToTrashIndex(LPCSTR path) {
    ++trashIndex.records[path];
    ++trashIndex.count;
}

void removeFromTrashIndex(LPCSTR path) {
    auto found = trashIndex.records.find(std::string_view(path));
    if (found == trashIndex.records.end()) return;
    if (--found->second == 0) trashIndex.records.erase(found);
    --trashIndex.count;
}

bool trashIndexHolds(LPCSTR path) {
    return trashIndex.records.find(std::string_view(path)) != trashIndex.records.end();
}

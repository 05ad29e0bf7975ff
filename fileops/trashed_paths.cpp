#include "fileops/trashed_paths.h"

#include "base/app_settings.h"

#include <platform/memory.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    DWORD count;
    // How many records hold each path: the same path may be dropped twice.
    std::unordered_map<std::string, DWORD, PathHash, std::equal_to<>> records;
    // How many records hold a path below each directory that has any, at any depth.
    std::unordered_map<std::string, DWORD, PathHash, std::equal_to<>> holders;
};

TrashIndex trashIndex;

// Where the records of each path stand in the table, so that a deletion marks its records
// without a walk of the table: emptying a trash of many entries deletes each of them. Built
// from the table when first needed after the table changed; a record is known by its name,
// which is written once and never moves, so a sort (which moves records, not names) shows
// as a position whose record holds another name, and the positions are built again.
struct RecordPosition {
    DWORD index;
    DWORD nameOffset;
};

struct TrashPositions {
    HWND trash;
    HLOCAL tableBlock;
    DWORD count;
    std::unordered_map<std::string, std::vector<RecordPosition>, PathHash, std::equal_to<>> byPath;
};

TrashPositions trashPositions;

void buildPositions(const TrashBlocks& blocks) {
    trashPositions.trash = blocks.trash;
    trashPositions.tableBlock = entryTableOf(blocks.trash);
    trashPositions.count = blocks.header->count;
    trashPositions.byPath.clear();
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        trashPositions.byPath[trashPathOf(blocks, i)].push_back({i, blocks.table[i].nameOffset});
    }
}

bool stillInPlace(const TrashBlocks& blocks, const std::vector<RecordPosition>& positions) {
    return std::all_of(positions.begin(), positions.end(), [&](const RecordPosition& position) {
        return position.index < blocks.header->count &&
               blocks.table[position.index].nameOffset == position.nameOffset;
    });
}

// The records of the locked table that hold exactly that path; nullptr for none.
const std::vector<RecordPosition>* positionsOf(const TrashBlocks& blocks, LPCSTR path) {
    bool inStep = trashPositions.trash == blocks.trash &&
                  trashPositions.tableBlock == entryTableOf(blocks.trash) &&
                  trashPositions.count == blocks.header->count;
    if (!inStep) buildPositions(blocks);
    auto found = trashPositions.byPath.find(std::string_view(path));
    if (inStep && (found == trashPositions.byPath.end() || !stillInPlace(blocks, found->second))) {
        buildPositions(blocks);
        found = trashPositions.byPath.find(std::string_view(path));
    }
    return found != trashPositions.byPath.end() ? &found->second : nullptr;
}

bool trashIndexInStep(HWND trash, HLOCAL tableBlock, DWORD count) {
    return trashIndex.trash == trash && trashIndex.tableBlock == tableBlock &&
           trashIndex.count == count;
}

// Calls count(directory) for each directory above the path ("C:", "C:\DIR", ...).
template <typename Count> void forEachDirectoryAbove(std::string_view path, Count count) {
    for (std::size_t end = path.find('\\'); end != std::string_view::npos;
         end = path.find('\\', end + 1)) {
        count(path.substr(0, end));
    }
}

bool trashIndexHolds(LPCSTR path) {
    return trashIndex.records.find(std::string_view(path)) != trashIndex.records.end();
}

// Whether the index may answer for this trash, brought in step first when it speaks for
// another table.
bool indexReady(HWND trash) {
    DWORD count = 0;
    if (trash == 0 || !readTrashCount(trash, &count)) return false;
    if (trashIndexInStep(trash, entryTableOf(trash), count)) return true;
    TrashBlocks blocks;
    if (!lockTrash(trash, &blocks)) return false;
    bringTrashIndexInStep(blocks);
    unlockTrash(&blocks);
    return true;
}

} // namespace

// --- The set -------------------------------------------------------------------------------------

BOOL isInTrash(HWND trash, LPCSTR path) {
    return indexReady(trash) && trashIndexHolds(path) ? TRUE : FALSE;
}

BOOL trashHoldsBelow(HWND trash, LPCSTR directory) {
    return indexReady(trash) && trashIndex.holders.contains(std::string_view(directory)) ? TRUE
                                                                                         : FALSE;
}

void markTrashEntryGone(HWND trash, LPCSTR path) {
    // The common case, a path the trash does not hold, costs no walk.
    if (!indexReady(trash) || !trashIndexHolds(path)) return;
    TrashBlocks blocks;
    if (!lockTrash(trash, &blocks)) return;
    if (const std::vector<RecordPosition>* positions = positionsOf(blocks, path)) {
        for (const RecordPosition& position : *positions)
            markTrashRecordGone(&blocks.table[position.index]);
    }
    unlockTrash(&blocks);
}

void markTrashRecordGone(DirEntry* record) {
    record->present = 0;
    appSettings.trashDirty = 1;
}

void clearTrashDirty() {
    appSettings.trashDirty = 0;
}

// --- The trash's blocks --------------------------------------------------------------------------

void unlockTrash(TrashBlocks* blocks) {
    if (blocks->table != nullptr) LocalUnlock(entryTableOf(blocks->trash));
    if (blocks->pool != nullptr) LocalUnlock(namePoolOf(blocks->trash));
    if (blocks->header != nullptr) LocalUnlock(listHeaderOf(blocks->trash));
    *blocks = TrashBlocks{blocks->trash, nullptr, nullptr, nullptr};
}

BOOL lockTrash(HWND trash, TrashBlocks* blocks) {
    *blocks = TrashBlocks{trash, nullptr, nullptr, nullptr};
    blocks->table = static_cast<DirEntry*>(LocalLock(entryTableOf(trash)));
    if (blocks->table != nullptr) blocks->pool = static_cast<char*>(LocalLock(namePoolOf(trash)));
    if (blocks->pool != nullptr) {
        blocks->header = static_cast<ListHeader*>(LocalLock(listHeaderOf(trash)));
    }
    if (blocks->header != nullptr) return TRUE;
    unlockTrash(blocks);
    return FALSE;
}

LPCSTR trashPathOf(const TrashBlocks& blocks, DWORD record) {
    return blocks.pool + blocks.table[record].nameOffset;
}

BOOL readTrashCount(HWND trash, DWORD* count) {
    auto* header = static_cast<ListHeader*>(LocalLock(listHeaderOf(trash)));
    if (header == nullptr) return FALSE;
    *count = header->count;
    LocalUnlock(listHeaderOf(trash));
    return TRUE;
}

// --- The index -----------------------------------------------------------------------------------

void bringTrashIndexInStep(const TrashBlocks& blocks) {
    HLOCAL tableBlock = entryTableOf(blocks.trash);
    DWORD count = blocks.header->count;
    if (trashIndexInStep(blocks.trash, tableBlock, count)) return;
    trashIndex.trash = blocks.trash;
    trashIndex.tableBlock = tableBlock;
    trashIndex.count = 0;
    trashIndex.records.clear();
    trashIndex.holders.clear();
    for (DWORD i = 0; i < count; ++i)
        addToTrashIndex(trashPathOf(blocks, i));
}

void addToTrashIndex(LPCSTR path) {
    ++trashIndex.records[path];
    ++trashIndex.count;
    forEachDirectoryAbove(path, [](std::string_view directory) {
        auto held = trashIndex.holders.find(directory);
        if (held == trashIndex.holders.end()) {
            trashIndex.holders.emplace(directory, 1);
        } else {
            ++held->second;
        }
    });
}

void removeFromTrashIndex(LPCSTR path) {
    auto found = trashIndex.records.find(std::string_view(path));
    if (found == trashIndex.records.end()) return;
    if (--found->second == 0) trashIndex.records.erase(found);
    --trashIndex.count;
    forEachDirectoryAbove(path, [](std::string_view directory) {
        auto held = trashIndex.holders.find(directory);
        if (held != trashIndex.holders.end() && --held->second == 0) {
            trashIndex.holders.erase(held);
        }
    });
}

// Find first and find next: each search owns a snapshot of its results, taken by find first.
#include "dos/dos_names.h"
#include "dos/entry_facts.h"
#include "dos/path_walk.h"

#include <platform/dos.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace dos {
namespace {

struct Result {
    std::array<char, 13> name;
    BYTE attrib;
    WORD time;
    WORD date;
    std::uint64_t size;
};

// Open searches. The program may abandon a search without closing it (a tree walk that
// stops at a failure), so when every slot is taken the one used least recently is reused;
// the deepest walk the 259-character paths allow keeps far fewer searches open.
class SearchTable {
  public:
    // A search whose first result find first has handed out already.
    DWORD open(std::vector<Result> results) {
        std::size_t slot = freeSlot();
        Search& search = searches_[slot];
        search.results = std::move(results);
        search.next = 1;
        search.open = true;
        search.lastUse = ++clock_;
        return handleOf(slot);
    }

    // The next result of a search; false when it has none left (it is closed then).
    bool next(DWORD handle, Result& result) {
        Search* search = find(handle);
        if (search == nullptr) return false;
        if (search->next == search->results.size()) {
            close(handle);
            return false;
        }
        result = search->results[search->next++];
        search->lastUse = ++clock_;
        return true;
    }

    void close(DWORD handle) {
        Search* search = find(handle);
        if (search == nullptr) return;
        search->open = false;
        search->results = {};
        ++search->generation;
    }

  private:
    struct Search {
        std::vector<Result> results;
        std::size_t next = 0;
        bool open = false;
        WORD generation = 1;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t slotCount = 256;

    DWORD handleOf(std::size_t slot) const {
        return (static_cast<DWORD>(searches_[slot].generation) << 16) |
               static_cast<DWORD>(slot + 1);
    }

    Search* find(DWORD handle) {
        std::size_t slot = (handle & 0xFFFF) - 1;
        if (slot >= slotCount) return nullptr;
        Search& search = searches_[slot];
        if (!search.open || handleOf(slot) != handle) return nullptr;
        return &search;
    }

    std::size_t freeSlot() {
        std::size_t oldest = 0;
        for (std::size_t slot = 0; slot < slotCount; ++slot) {
            if (!searches_[slot].open) return slot;
            if (searches_[slot].lastUse < searches_[oldest].lastUse) oldest = slot;
        }
        close(handleOf(oldest));
        return oldest;
    }

    std::array<Search, slotCount> searches_{};
    std::uint64_t clock_ = 0;
};

SearchTable& searches() {
    static SearchTable table;
    return table;
}

// Hidden, system and directory entries need their bit in the mask; the others are always
// found.
bool wanted(BYTE attributes, UINT mask) {
    constexpr BYTE selective = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
    return (attributes & selective & ~mask) == 0;
}

Result resultOf(std::string_view dosName, BYTE attributes, const struct stat& status) {
    Result result{};
    std::memcpy(result.name.data(), dosName.data(), std::min<std::size_t>(dosName.size(), 12));
    result.attrib = attributes;
    DosDateTime stamp = dosDateTimeOf(status);
    result.date = stamp.date;
    result.time = stamp.time;
    result.size = sizeOf(status);
    return result;
}

// "." and ".." lead every directory but a root, dated as the directory itself.
void addDotEntries(const Walk& walk, const dosname::NamePattern& pattern, UINT mask,
                   std::vector<Result>& results) {
    bool patternInRoot = walk.path.components.size() == 1;
    if (patternInRoot || !wanted(DOS_ATTR_DIRECTORY, mask)) return;
    for (std::string_view dot : {std::string_view("."), std::string_view("..")}) {
        if (pattern.matches(dot)) {
            results.push_back(resultOf(dot, DOS_ATTR_DIRECTORY, walk.directoryStatus));
        }
    }
}

// The results of the search, or nullopt when the directory cannot be read: then it is not
// empty as far as anyone knows. A pseudo file system's directory lists as empty.
std::optional<std::vector<Result>> collect(Walk& walk, UINT mask) {
    const dosname::NamePattern pattern(walk.lastComponent());
    std::vector<Result> results;
    addDotEntries(walk, pattern, mask, results);
    const DirectoryNames* names = namesOf(walk, DirectoryCache::Use::Listing);
    if (names == nullptr) {
        if (walk.directoryIsPseudo) return results;
        return std::nullopt;
    }
    // Room for every entry at once: growing by doubling would hold two copies at the end.
    results.reserve(results.size() + names->size());
    int directory = walk.fd();
    names->forEach([&](const DirectoryNames::Entry& entry) {
        if (!pattern.matches(entry.dosName)) return;
        struct stat status {};
        if (!statusOf(directory, entry.hostName, status)) return; // gone since the read
        BYTE attributes =
            attributesOf(entry.hostName, status, isPseudoMountPoint(status, walk.directoryStatus));
        if (wanted(attributes, mask))
            results.push_back(resultOf(entry.dosName, attributes, status));
    });
    return results;
}

void copyResult(const Result& result, DosFindData* data) {
    std::memcpy(data->name, result.name.data(), sizeof data->name);
    data->attrib = result.attrib;
    data->time = result.time;
    data->date = result.date;
    data->size = result.size;
}

} // namespace
} // namespace dos

int DosFindFirst(LPCSTR path, UINT attributes, DosFindData* data) {
    if (path == nullptr || data == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    data->search = 0;
    dos::Walk walk = dos::walkPath(path, dos::DirectoryCache::Use::Listing);
    if (walk.error != 0) return walk.error;
    if (walk.isRoot()) return DOS_ERROR_NO_MORE_FILES;
    std::optional<std::vector<dos::Result>> results = dos::collect(walk, attributes);
    if (!results) return DOS_ERROR_ACCESS_DENIED;
    if (results->empty()) return DOS_ERROR_NO_MORE_FILES;
    dos::copyResult(results->front(), data);
    if (results->size() > 1) data->search = dos::searches().open(std::move(*results));
    return 0;
}

int DosFindNext(DosFindData* data) {
    if (data == nullptr) return DOS_ERROR_NO_MORE_FILES;
    dos::Result result{};
    if (!dos::searches().next(data->search, result)) {
        data->search = 0;
        return DOS_ERROR_NO_MORE_FILES;
    }
    dos::copyResult(result, data);
    return 0;
}

void DosFindClose(DosFindData* data) {
    if (data == nullptr) return;
    dos::searches().close(data->search);
    data->search = 0;
}

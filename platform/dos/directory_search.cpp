// Find first and find next: each search owns a snapshot of the directory's names, taken by
// find first, and takes each entry's status as it comes to it, so that a search of a million
// entries holds no more than the names the layer keeps anyway.
#include "dos/directory_search.h"
#include "dos/change_time.h"
#include "dos/dos_names.h"
#include "dos/entry_facts.h"
#include "dos/path_walk.h"
#include "dos/searched_entry.h"

#include <platform/dos.h>

#include <array>
#include <cstring>
#include <memory>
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

// One search: "." and ".." first where they belong, then the snapshot's entries that match,
// each looked at when the search comes to it. The directory is held loosely: a search the
// program abandons keeps no descriptor open, and one whose descriptor was closed meanwhile
// walks to its directory again, which must still be the one the snapshot was taken of.
class Search {
  public:
    Search(LPCSTR dosPath, Walk& walk, const dosname::NamePattern& pattern, UINT mask)
        : dosPath_(dosPath), pattern_(pattern), mask_(mask), directoryStatus_(walk.directoryStatus),
          directoryIsPseudo_(walk.directoryIsPseudo),
          directorySettled_(!changedShortlyBefore(walk.directoryStatus.st_ctim, coarseNow())),
          directory_(walk.directory) {
        addDotEntries(walk);
        if (!walk.directoryIsPseudo) {
            names_ = DirectoryCache::instance().snapshot(walk.fd(), walk.directoryStatus,
                                                         DirectoryCache::Use::Listing);
        }
    }

    // The directory could not be read: then it is not empty as far as anyone knows. A pseudo
    // file system's directory lists as empty.
    bool unreadable() const { return names_ == nullptr && !directoryIsPseudo_; }

    // The next result; false when there is none left.
    bool next(Result& result) {
        if (nextDot_ < dots_.size()) {
            result = dots_[nextDot_++];
            return true;
        }
        if (names_ == nullptr) return false;
        std::shared_ptr<OpenDirectory> directory;
        while (position_ < names_->positions()) {
            std::string_view hostName;
            dosname::ShortName dosName;
            if (!names_->entryAt(position_++, hostName, dosName) ||
                !pattern_.matches(dosName.view())) {
                continue;
            }
            if (directory == nullptr && (directory = heldDirectory()) == nullptr) return false;
            struct stat status {};
            // Gone since the read. The pool's host names end with a NUL.
            if (!statusOf(directory->fd.get(), hostName.data(), status)) continue;
            BYTE attributes =
                attributesOf(hostName, status, isPseudoMountPoint(status, directoryStatus_));
            if (!wanted(attributes, mask_)) continue;
            if (directorySettled_) noteSearchedEntry(directoryStatus_, hostName, status);
            result = resultOf(dosName.view(), attributes, status);
            lastHostName_ = hostName;
            return true;
        }
        return false;
    }

    // The directory, held, and the host name of the entry found last (not a dot entry, which
    // gives none); false when there is none or the directory is gone.
    bool lastFound(std::shared_ptr<OpenDirectory>& directory, std::string_view& hostName) {
        if (lastHostName_.empty() || nextDot_ < dots_.size()) return false;
        directory = heldDirectory();
        hostName = lastHostName_;
        return directory != nullptr;
    }

  private:
    // "." and ".." lead every directory but a root, dated as the directory itself.
    void addDotEntries(const Walk& walk) {
        bool patternInRoot = walk.path.components.size() == 1;
        if (patternInRoot || !wanted(DOS_ATTR_DIRECTORY, mask_)) return;
        for (std::string_view dot : {std::string_view("."), std::string_view("..")}) {
            if (pattern_.matches(dot)) {
                dots_.push_back(resultOf(dot, DOS_ATTR_DIRECTORY, walk.directoryStatus));
            }
        }
    }

    // The directory, held for one call, walked to again when its descriptor was closed;
    // nullptr when the directory is gone or is another one now.
    std::shared_ptr<OpenDirectory> heldDirectory() {
        if (std::shared_ptr<OpenDirectory> held = directory_.lock()) return held;
        Walk walk = walkPath(dosPath_, DirectoryCache::Use::Listing);
        if (walk.error != 0 || walk.directory == nullptr ||
            walk.directoryStatus.st_dev != directoryStatus_.st_dev ||
            walk.directoryStatus.st_ino != directoryStatus_.st_ino) {
            return nullptr;
        }
        directory_ = walk.directory;
        return walk.directory;
    }

    std::string dosPath_;
    dosname::NamePattern pattern_;
    UINT mask_;
    struct stat directoryStatus_;
    bool directoryIsPseudo_;
    bool directorySettled_; // its time of change was settled when the search began
    std::weak_ptr<OpenDirectory> directory_;
    std::vector<Result> dots_;
    std::size_t nextDot_ = 0;
    std::shared_ptr<const DirectoryNames> names_;
    std::size_t position_ = 0;
    std::string_view lastHostName_; // in the names' pool, which the search holds
};

// Open searches. The program may abandon a search without closing it (a tree walk that
// stops at a failure), so when every slot is taken the one used least recently is reused;
// the deepest walk the 259-character paths allow keeps far fewer searches open.
class SearchTable {
  public:
    DWORD open(std::unique_ptr<Search> search) {
        std::size_t slot = freeSlot();
        Slot& taken = slots_[slot];
        taken.search = std::move(search);
        taken.lastUse = ++clock_;
        return handleOf(slot);
    }

    // The next result of a search; false when it has none left (it is closed then).
    bool next(DWORD handle, Result& result) {
        Slot* slot = find(handle);
        if (slot == nullptr) return false;
        slot->lastUse = ++clock_;
        if (slot->search->next(result)) return true;
        close(handle);
        return false;
    }

    // The open search of that handle; nullptr when there is none.
    Search* search(DWORD handle) {
        Slot* slot = find(handle);
        return slot != nullptr ? slot->search.get() : nullptr;
    }

    void close(DWORD handle) {
        Slot* slot = find(handle);
        if (slot == nullptr) return;
        slot->search.reset();
        ++slot->generation;
    }

  private:
    struct Slot {
        std::unique_ptr<Search> search; // nullptr while the slot is free
        WORD generation = 1;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t slotCount = 256;

    DWORD handleOf(std::size_t slot) const {
        return (static_cast<DWORD>(slots_[slot].generation) << 16) | static_cast<DWORD>(slot + 1);
    }

    Slot* find(DWORD handle) {
        std::size_t slot = (handle & 0xFFFF) - 1;
        if (slot >= slotCount) return nullptr;
        Slot& found = slots_[slot];
        if (found.search == nullptr || handleOf(slot) != handle) return nullptr;
        return &found;
    }

    std::size_t freeSlot() {
        std::size_t oldest = 0;
        for (std::size_t slot = 0; slot < slotCount; ++slot) {
            if (slots_[slot].search == nullptr) return slot;
            if (slots_[slot].lastUse < slots_[oldest].lastUse) oldest = slot;
        }
        close(handleOf(oldest));
        return oldest;
    }

    std::array<Slot, slotCount> slots_{};
    std::uint64_t clock_ = 0;
};

SearchTable& searches() {
    static SearchTable table;
    return table;
}

void copyResult(const Result& result, DosFindData* data) {
    std::memcpy(data->name, result.name.data(), sizeof data->name);
    data->attrib = result.attrib;
    data->time = result.time;
    data->date = result.date;
    data->size = result.size;
}

} // namespace

bool lastFoundBy(DWORD search, std::shared_ptr<OpenDirectory>& directory,
                 std::string_view& hostName) {
    Search* open = searches().search(search);
    return open != nullptr && open->lastFound(directory, hostName);
}

} // namespace dos

int DosFindFirst(LPCSTR path, UINT attributes, DosFindData* data) {
    if (path == nullptr || data == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    data->search = 0;
    dos::Walk walk = dos::walkPath(path, dos::DirectoryCache::Use::Listing);
    if (walk.error != 0) return walk.error;
    if (walk.isRoot()) return DOS_ERROR_NO_MORE_FILES;
    auto search = std::make_unique<dos::Search>(
        path, walk, dosname::NamePattern(walk.lastComponent()), attributes);
    if (search->unreadable()) return DOS_ERROR_ACCESS_DENIED;
    dos::Result first{};
    if (!search->next(first)) return DOS_ERROR_NO_MORE_FILES;
    dos::copyResult(first, data);
    data->search = dos::searches().open(std::move(search));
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

#include "dos/searched_entry.h"

#include "dos/change_time.h"

#include <string>

namespace dos {
namespace {

struct SearchedEntry {
    dev_t device = 0;
    ino_t inode = 0;
    timespec directoryChanged{};
    std::string hostName;
    struct stat status {};
    bool taken = false;
};

SearchedEntry& last() {
    static SearchedEntry entry;
    return entry;
}

} // namespace

void noteSearchedEntry(const struct stat& directory, std::string_view hostName,
                       const struct stat& entry) {
    SearchedEntry& noted = last();
    noted.device = directory.st_dev;
    noted.inode = directory.st_ino;
    noted.directoryChanged = directory.st_ctim;
    noted.hostName.assign(hostName);
    noted.status = entry;
    noted.taken = true;
}

const struct stat* searchedEntry(const struct stat& directory, std::string_view hostName) {
    const SearchedEntry& noted = last();
    bool same = noted.taken && noted.device == directory.st_dev &&
                noted.inode == directory.st_ino &&
                sameTime(noted.directoryChanged, directory.st_ctim) && noted.hostName == hostName;
    return same ? &noted.status : nullptr;
}

} // namespace dos

// The bytes of a tree, read straight from the host: a directory window's size column asks it
// of every directory it shows, and names, aliases and their indexes would only be thrown away.
#include "dos/entry_facts.h"
#include "dos/path_walk.h"
#include "dos/unique_fd.h"

#include <platform/dos.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace dos {
namespace {

// The host's directory records, read into one buffer that every level uses in turn: a
// directory is read whole before the walk goes below it.
using ReadBuffer = std::vector<char>;

// Counts the directory's files and gives its subdirectories' names; false when it could not
// be read to its end.
bool readDirectory(int directory, ReadBuffer& buffer, DosTreeBytes& total,
                   std::vector<std::string>& below) {
    for (;;) {
        ssize_t length = ::getdents64(directory, buffer.data(), buffer.size());
        if (length == 0) return true;
        if (length < 0) return false;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (entry->d_type == DT_DIR) {
                below.emplace_back(name);
                continue;
            }
            struct stat status {};
            if (!statusOf(directory, name, status)) continue; // gone since the read
            if (S_ISDIR(status.st_mode)) {
                below.emplace_back(name);
            } else {
                total.bytes += sizeOf(status);
            }
        }
    }
}

void sumDirectory(int directory, const struct stat& directoryStatus, int level, ReadBuffer& buffer,
                  DosTreeBytes& total) {
    std::vector<std::string> below;
    if (!readDirectory(directory, buffer, total, below)) total.complete = false;
    if (!below.empty() && level == DOS_SUM_TREE_LEVELS) {
        total.complete = false;
        return;
    }
    for (const std::string& name : below) {
        UniqueFd child(
            ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat childStatus {};
        if (!child.valid() || ::fstat(child.get(), &childStatus) != 0) {
            // Gone since the read is not a shortfall; anything else is.
            if (errno != ENOENT) total.complete = false;
            continue;
        }
        if (isPseudoMountPoint(childStatus, directoryStatus)) continue;
        sumDirectory(child.get(), childStatus, level + 1, buffer, total);
    }
}

} // namespace
} // namespace dos

int DosSumTree(LPCSTR directory, DosTreeBytes* total) {
    if (directory == nullptr || total == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    *total = DosTreeBytes{0, true};
    // Walked as a search of it would be, to the directory that holds its entries.
    std::string pattern = std::string(directory) + "\\*.*";
    dos::Walk walk = dos::walkPath(pattern, dos::DirectoryCache::Use::Listing);
    if (walk.error != 0) return walk.error;
    if (walk.directoryIsPseudo) return 0;
    // Its own descriptor: the walk's is shared, and a read moves its position.
    dos::UniqueFd own(::openat(walk.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own.valid()) return DOS_ERROR_ACCESS_DENIED;
    dos::ReadBuffer buffer(std::size_t{32} << 10);
    dos::sumDirectory(own.get(), walk.directoryStatus, 0, buffer, *total);
    return 0;
}

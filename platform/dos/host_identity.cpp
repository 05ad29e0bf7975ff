// Whether two DOS paths reach the same host entry, or one lies inside the other, judged by
// device and inode: two drives may map overlapping host directories.
#include "dos/path_walk.h"

#include <platform/dos.h>

#include <fcntl.h>

#include <optional>

namespace dos {
namespace {

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

std::optional<Identity> entryIdentity(const Walk& walk) {
    if (walk.error != 0) return std::nullopt;
    if (walk.isRoot()) return identityOf(walk.directoryStatus);
    struct stat status {};
    if (!walk.found() || !statusOf(walk.fd(), walk.hostName, status)) return std::nullopt;
    return identityOf(status);
}

// Climbs from a directory to the host's root, looking for the container on the way.
bool climbsTo(int directory, Identity container) {
    UniqueFd current(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
    constexpr int deepestHostPath = 4096;
    for (int level = 0; current.valid() && level < deepestHostPath; ++level) {
        struct stat status {};
        if (::fstat(current.get(), &status) != 0) return false;
        if (identityOf(status) == container) return true;
        UniqueFd parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat parentStatus {};
        if (!parent.valid() || ::fstat(parent.get(), &parentStatus) != 0 ||
            identityOf(parentStatus) == identityOf(status)) {
            return false; // the host's root, its own parent
        }
        current = std::move(parent);
    }
    return false;
}

} // namespace
} // namespace dos

BOOL DosSameEntry(LPCSTR path, LPCSTR otherPath) {
    if (path == nullptr || otherPath == nullptr) return FALSE;
    std::optional<dos::Identity> one = dos::entryIdentity(dos::walkPath(path));
    std::optional<dos::Identity> other = dos::entryIdentity(dos::walkPath(otherPath));
    return one && other && *one == *other ? TRUE : FALSE;
}

BOOL DosContains(LPCSTR container, LPCSTR path) {
    if (container == nullptr || path == nullptr) return FALSE;
    std::optional<dos::Identity> outer = dos::entryIdentity(dos::walkPath(container));
    if (!outer) return FALSE;
    dos::Walk walk = dos::walkPath(path);
    if (std::optional<dos::Identity> entry = dos::entryIdentity(walk); entry && *entry == *outer) {
        return TRUE;
    }
    // A path that does not exist yet lies where its deepest existing directory lies.
    if (walk.directoryIsPseudo) return dos::identityOf(walk.directoryStatus) == *outer;
    return walk.directory != nullptr && dos::climbsTo(walk.fd(), *outer) ? TRUE : FALSE;
}

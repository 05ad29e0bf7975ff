// The status of one entry, and the time of last change set by path.
#include "dos/entry_facts.h"
#include "dos/path_walk.h"

#include <platform/dos.h>

#include <fcntl.h>

BOOL DosGetFileStatus(LPCSTR path, DosFileStatus* status) {
    if (path == nullptr) return FALSE;
    dos::Walk walk = dos::walkPath(path);
    if (walk.error != 0 || walk.path.wildcard) return FALSE;

    struct stat host {};
    std::string_view name;
    bool pseudo = false;
    if (walk.isRoot()) {
        host = walk.directoryStatus;
    } else {
        // An ambiguous name exists, so that nothing is made over it; every change to it fails.
        if (walk.match == dos::Match::Missing || !dos::statusOf(walk.fd(), walk.hostName, host)) {
            return FALSE;
        }
        name = walk.hostName;
        pseudo = dos::isPseudoMountPoint(host, walk.directoryStatus);
    }
    if (status != nullptr) *status = dos::fileStatusOf(name, host, pseudo);
    return TRUE;
}

namespace {

// Sets the time of the entry at path when it exists, is no root and its status passes.
BOOL setTimeOf(LPCSTR path, const DosFileTime* modified, bool (*fits)(const struct stat&)) {
    if (path == nullptr || modified == nullptr) return FALSE;
    dos::Walk walk = dos::walkPath(path);
    struct stat host {};
    if (!walk.found() || !dos::statusOf(walk.fd(), walk.hostName, host) || !fits(host)) {
        return FALSE;
    }
    timespec times[2] = {{0, UTIME_OMIT}, {modified->seconds, modified->nanoseconds}};
    return ::utimensat(walk.fd(), walk.hostName.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 ? TRUE
                                                                                          : FALSE;
}

} // namespace

BOOL DosSetFileTime(LPCSTR path, const DosFileTime* modified) {
    return setTimeOf(path, modified, [](const struct stat& host) { return S_ISREG(host.st_mode); });
}

BOOL DosSetDirectoryTime(LPCSTR path, const DosFileTime* modified) {
    return setTimeOf(path, modified, [](const struct stat& host) { return S_ISDIR(host.st_mode); });
}

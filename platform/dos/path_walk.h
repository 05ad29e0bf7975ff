// The walk of a DOS path on the host: component by component from the drive's root, each
// looked up in its directory's names and opened relative to its parent without following a
// link, so a path never leaves its drive and never passes through a symbolic link or into a
// pseudo file system. The directories come from the cache of open directories, each checked
// against its parent's entry first (open_directories.h).
#pragma once

#include "dos/directory_cache.h"
#include "dos/dos_path.h"
#include "dos/open_directories.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

namespace dos {

struct Walk {
    int error = 0; // 0, or the DOS error that stopped the walk
    dosname::DosPath path;
    // The directory holding the last component (the root itself for a root path), or, when
    // the walk stopped early, the deepest directory it reached.
    std::shared_ptr<OpenDirectory> directory;
    struct stat directoryStatus {};
    std::string hostDirectory; // host path of `directory`
    // A pseudo file system's directory: its status is known, but nothing in it is reachable
    // and `directory` is not open.
    bool directoryIsPseudo = false;
    // Every directory on the way was named by its own DOS name, byte for byte: the names
    // that reached `directory` will reach it again while its host path leads there.
    bool byDosNames = true;
    // The walk went straight to `directory` from a kept walk's end, so seen
    // (OpenDirectories::walkEndsKeptSince).
    std::optional<OpenDirectories::KeptEndSeen> keptEnd;

    // The last component, looked up when the walk was for a lookup.
    Match match = Match::Missing;
    std::string hostName; // of the entry found, or the host name a new entry would take
    std::string dosName;  // of the entry found

    int fd() const { return directory ? directory->fd.get() : -1; }
    bool isRoot() const { return path.components.empty(); }
    const std::string& lastComponent() const { return path.components.back(); }
    bool found() const { return error == 0 && match == Match::Found; }
    std::string hostPath() const;
};

// Walks to the directory of the path's last component and, unless for a listing (which reads
// that directory itself), looks that component up. A bare drive, an unknown drive, a drive that is
// not ready and a path that is too long or malformed end the walk with an error.
Walk walkPath(std::string_view dosPath, DirectoryCache::Use use = DirectoryCache::Use::Lookup);

// A walk to where a new entry is to be made or an entry replaced. The directory's cached names
// are trusted while its time of change is the one they were noted at; a change made outside
// within the same tick of a coarse clock (a file deleted right after the layer renamed one in)
// keeps that time. So a name found there that the host no longer has drops those names, and
// the walk is taken again on names read afresh.
Walk walkToChange(std::string_view dosPath);

// The steps of a walk, for walks by host name: the root of walk.path.drive, and one
// directory below the current one (never a link; a pseudo file system's directory is
// entered as unreachable). Both false when the step cannot be taken.
bool enterRoot(Walk& walk);
bool enterHostDirectory(Walk& walk, const std::string& hostName);
// The names of the walk's directory; nullptr for a pseudo directory or an unreadable one.
const DirectoryNames* namesOf(Walk& walk, DirectoryCache::Use use);

// The entry's host status without following a link nor triggering an automount.
bool statusOf(int directoryFd, const char* hostName, struct stat& status);
inline bool statusOf(int directoryFd, const std::string& hostName, struct stat& status) {
    return statusOf(directoryFd, hostName.c_str(), status);
}

// A directory on another device that belongs to a pseudo file system.
bool isPseudoMountPoint(const struct stat& entry, const struct stat& parent);

} // namespace dos

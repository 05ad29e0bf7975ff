#include "dos/path_walk.h"

#include "dos/dos_names.h"
#include "dos/drive_table.h"
#include "dos/mount_table.h"
#include "dos/open_directories.h"

#include <platform/dos.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace dos {
namespace {

void appendHost(std::string& directory, const std::string& name) {
    if (!directory.ends_with('/')) directory += '/';
    directory += name;
}

// Moves the walk into a directory below its own: an open one, or (nullptr) a pseudo file
// system's, of which only the status is known.
void stepInto(Walk& walk, const std::string& hostName, std::shared_ptr<OpenDirectory> next,
              const struct stat& status) {
    appendHost(walk.hostDirectory, hostName);
    walk.directoryIsPseudo = next == nullptr;
    walk.directory = std::move(next);
    walk.directoryStatus = status;
}

} // namespace

bool enterRoot(Walk& walk) {
    const Drive* drive = DriveTable::instance().find(walk.path.drive);
    if (drive == nullptr) {
        walk.error = DOS_ERROR_INVALID_DRIVE;
        return false;
    }
    walk.directory = DriveTable::instance().openRoot(*drive, walk.directoryStatus);
    if (!walk.directory) {
        walk.error = DOS_ERROR_NOT_READY;
        return false;
    }
    walk.hostDirectory.reserve(drive->hostRoot.size() + 128); // room for most walks
    walk.hostDirectory = drive->hostRoot;
    walk.directoryIsPseudo = walk.directory->pseudo;
    return true;
}

const DirectoryNames* namesOf(Walk& walk, DirectoryCache::Use use) {
    if (walk.directoryIsPseudo) return nullptr;
    return DirectoryCache::instance().names(walk.fd(), walk.directoryStatus, use);
}

bool enterHostDirectory(Walk& walk, const std::string& hostName) {
    if (walk.directoryIsPseudo) return false;
    OpenDirectories& open = OpenDirectories::instance();
    struct stat status {};
    std::shared_ptr<OpenDirectory> kept = open.kept(*walk.directory, hostName);
    if (kept != nullptr && open.unchanged(*kept, walk.directoryStatus, status)) {
        stepInto(walk, hostName, std::move(kept), status);
        return true;
    }
    if (!statusOf(walk.fd(), hostName, status) || !S_ISDIR(status.st_mode)) return false;
    if (isPseudoMountPoint(status, walk.directoryStatus)) {
        stepInto(walk, hostName, nullptr, status);
        return true;
    }
    std::shared_ptr<OpenDirectory> next =
        open.child(*walk.directory, walk.directoryStatus, hostName, std::move(kept), status);
    if (next == nullptr) return false;
    stepInto(walk, hostName, std::move(next), status);
    return true;
}

namespace {

// Enters the directory, or sets the walk's error: a directory that is there but will not
// open (no permission) is refused, not missing.
bool enterDirectory(Walk& walk, const std::string& component) {
    walk.error = DOS_ERROR_PATH_NOT_FOUND;
    const DirectoryNames* names = namesOf(walk, DirectoryCache::Use::Lookup);
    if (names == nullptr) return false;
    Lookup lookup = names->find(component);
    if (lookup.match != Match::Found) return false;
    if (lookup.dosName != component) walk.byDosNames = false;
    if (!enterHostDirectory(walk, lookup.hostName)) {
        struct stat status {};
        if (statusOf(walk.fd(), lookup.hostName.c_str(), status) && S_ISDIR(status.st_mode)) {
            walk.error = DOS_ERROR_ACCESS_DENIED;
        }
        return false;
    }
    walk.error = 0;
    return true;
}

// The drive's host root and the DOS directories below it, the key of a kept walk's end, and
// the lengths of its leading parts that end a directory's name (the last the whole key's).
std::string walkEndKey(const Drive& drive, const std::vector<std::string>& components,
                       std::vector<std::size_t>* keyLengths = nullptr) {
    std::string key = drive.hostRoot;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        key += '\\';
        key += components[i];
        if (keyLengths != nullptr) keyLengths->push_back(key.size());
    }
    return key;
}

// Only walks through directories below the root are worth keeping: a root is one status
// away already.
bool worthKeeping(const Walk& walk) {
    return walk.path.components.size() >= 2;
}

// Takes the walk as far as a kept walk's end still leads: to its last directory, or to the
// deepest directory on its way that a walk reached before, so that a walk down a tree starts
// from the directory above rather than from the root. `resumed` becomes how many
// directories below the root it passed over (0: none) and the way to them.
bool resumeKeptWalk(Walk& walk, std::size_t& resumed, OpenDirectories::WalkWay& way) {
    const Drive* drive = DriveTable::instance().find(walk.path.drive);
    if (drive == nullptr || !worthKeeping(walk)) return false;
    if (drive->needsMount && !MountTable::host().isMountPoint(drive->hostRoot)) return false;
    std::vector<std::size_t> keyLengths;
    keyLengths.reserve(walk.path.components.size());
    std::string key = walkEndKey(*drive, walk.path.components, &keyLengths);
    std::size_t length = 0;
    std::shared_ptr<OpenDirectory> end = OpenDirectories::instance().nearestWalkEnd(
        drive->hostRoot, key, keyLengths, length, walk.directoryStatus, walk.hostDirectory, way);
    if (end == nullptr) return false;
    resumed = static_cast<std::size_t>(
        std::lower_bound(keyLengths.begin(), keyLengths.end(), length) - keyLengths.begin() + 1);
    walk.directory = std::move(end);
    walk.directoryIsPseudo = false; // a kept way never holds a pseudo directory
    // Its end comes again as the first directory of the way on.
    way.directories.pop_back();
    return true;
}

void keepWalkEnd(const Walk& walk, const OpenDirectories::WalkWay& way) {
    if (!walk.byDosNames || walk.directoryIsPseudo) return;
    const Drive* drive = DriveTable::instance().find(walk.path.drive);
    if (drive == nullptr) return;
    OpenDirectories::instance().keepWalkEnd(walkEndKey(*drive, walk.path.components), way,
                                            walk.hostDirectory);
}

// Directory by directory, from the root or from the `resumed`-th directory below it where a
// kept walk's end took the walk, to the one holding the last component.
bool walkDirectories(Walk& walk, std::size_t resumed, OpenDirectories::WalkWay& way) {
    if (resumed == 0 && !enterRoot(walk)) return false;
    const std::vector<std::string>& components = walk.path.components;
    const bool keeping = worthKeeping(walk);
    if (keeping) way.directories.reserve(components.size());
    for (std::size_t i = resumed; i + 1 < components.size(); ++i) {
        if (keeping) way.directories.push_back(walk.directory);
        if (!enterDirectory(walk, components[i])) return false;
    }
    if (keeping) {
        way.directories.push_back(walk.directory);
        keepWalkEnd(walk, way);
    }
    return true;
}

// To the directory holding the last component: straight to it where a kept walk's end
// leads there, else on from the deepest kept end on the way, else from the root.
bool walkToLastDirectory(Walk& walk) {
    std::size_t resumed = 0;
    OpenDirectories::WalkWay way;
    if (resumeKeptWalk(walk, resumed, way) && resumed + 1 == walk.path.components.size()) {
        walk.keptEnd = way.seen;
        return true;
    }
    return walkDirectories(walk, resumed, way);
}

void lookUpLast(Walk& walk) {
    const std::string& component = walk.lastComponent();
    const DirectoryNames* names =
        walk.directoryIsPseudo ? nullptr : namesOf(walk, DirectoryCache::Use::Lookup);
    Lookup lookup = names != nullptr ? names->find(component) : Lookup{Match::Missing, {}, {}};
    if (lookup.match == Match::Missing) {
        walk.hostName = dosname::oemToHost(component);
        // Nothing in a pseudo file system's directory is reachable.
        if (names == nullptr && !walk.directoryIsPseudo) walk.error = DOS_ERROR_PATH_NOT_FOUND;
        return;
    }
    walk.match = lookup.match;
    walk.hostName = std::move(lookup.hostName);
    walk.dosName = std::move(lookup.dosName);
}

} // namespace

std::string Walk::hostPath() const {
    std::string path = hostDirectory;
    if (!isRoot()) appendHost(path, hostName);
    return path;
}

bool statusOf(int directoryFd, const char* hostName, struct stat& status) {
    return ::fstatat(directoryFd, hostName, &status, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0;
}

bool isPseudoMountPoint(const struct stat& entry, const struct stat& parent) {
    return S_ISDIR(entry.st_mode) && entry.st_dev != parent.st_dev &&
           MountTable::host().isPseudoDevice(entry.st_dev);
}

Walk walkPath(std::string_view dosPath, DirectoryCache::Use use) {
    Walk walk;
    std::optional<dosname::DosPath> parsed = dosname::parseDosPath(dosPath);
    if (!parsed || parsed->bareDrive) {
        walk.error = DOS_ERROR_PATH_NOT_FOUND;
        return walk;
    }
    walk.path = std::move(*parsed);
    if (!walkToLastDirectory(walk)) return walk;
    if (walk.isRoot() || use == DirectoryCache::Use::Listing) return walk;
    lookUpLast(walk);
    return walk;
}

Walk walkToChange(std::string_view dosPath) {
    Walk walk = walkPath(dosPath);
    struct stat status {};
    if (walk.error != 0 || walk.isRoot() || walk.match != Match::Found || walk.directoryIsPseudo ||
        statusOf(walk.fd(), walk.hostName, status) || errno != ENOENT) {
        return walk;
    }
    DirectoryCache::instance().forget(walk.directoryStatus);
    return walkPath(dosPath);
}

} // namespace dos

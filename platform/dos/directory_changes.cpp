// The services that change a directory: make and remove a directory, delete a file,
// rename. Each keeps the cached names of the directories it changed in step.
#include "dos/cross_device_move.h"
#include "dos/dos_names.h"
#include "dos/entry_changes.h"
#include "dos/host_files.h"
#include "dos/path_walk.h"
#include "dos/temporary_names.h"

#include <platform/dos.h>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

namespace dos {
namespace {

bool isReadOnly(const struct stat& status) {
    return !S_ISLNK(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Why the host would not remove an entry, as DOS says it: a disk mounted read-only is
// write-protected, an entry in use (a mount point, a running program) is a sharing
// violation, anything else is access denied.
int removalError(int hostError) {
    switch (hostError) {
    case EROFS:
        return DOS_ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY:
        return DOS_ERROR_SHARING_VIOLATION;
    case ENOENT:
        return DOS_ERROR_FILE_NOT_FOUND;
    default:
        return DOS_ERROR_ACCESS_DENIED;
    }
}

// The entry the walk found, with its status; else the error to answer.
int existingEntry(const Walk& walk, struct stat& status) {
    if (walk.error != 0) return walk.error;
    if (walk.isRoot() || walk.match == Match::Ambiguous) return DOS_ERROR_ACCESS_DENIED;
    if (walk.match == Match::Missing || !statusOf(walk.fd(), walk.hostName, status)) {
        return DOS_ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

// A renamed entry keeps its host name when it keeps its DOS name and would show under that
// name in its new directory, so a move within a drive loses no long name.
std::string hostNameForRename(const Walk& from, Walk& to) {
    if (dosname::upperCaseOem(to.lastComponent()) == from.dosName) {
        const DirectoryNames* names = namesOf(to, DirectoryCache::Use::Lookup);
        if (names != nullptr && names->nameForNewcomer(from.hostName) == from.dosName) {
            return from.hostName;
        }
    }
    return to.hostName;
}

} // namespace

bool renameNoReplace(int fromDirectory, const std::string& fromName, int toDirectory,
                     const std::string& toName) {
    if (::renameat2(fromDirectory, fromName.c_str(), toDirectory, toName.c_str(),
                    RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat existing {};
    if (statusOf(toDirectory, toName, existing) || errno != ENOENT) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromDirectory, fromName.c_str(), toDirectory, toName.c_str()) == 0;
}

int newEntryError(const Walk& walk) {
    if (walk.error != 0) return walk.error;
    if (walk.isRoot() || walk.directoryIsPseudo || walk.match != Match::Missing) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    const std::string& name = walk.lastComponent();
    if (walk.path.wildcard || !dosname::isValidShortName(dosname::upperCaseOem(name)) ||
        dosname::isDeviceName(name)) {
        return DOS_ERROR_PATH_NOT_FOUND;
    }
    return 0;
}

void noteChange(const Walk& walk, const std::function<void(DirectoryNames&)>& change) {
    struct stat after {};
    if (::fstat(walk.fd(), &after) != 0) {
        // Its open descriptor keeps the old time of change, so it is opened afresh too.
        DirectoryCache::instance().forget(walk.directoryStatus);
        return;
    }
    DirectoryCache::instance().noteChange(walk.directoryStatus, after, change);
    OpenDirectories::instance().noteChanged(*walk.directory, walk.directoryStatus.st_ctim,
                                            after.st_ctim);
}

void noteAdded(const Walk& walk, const std::string& hostName) {
    noteChange(walk, [&](DirectoryNames& names) { names.add(hostName); });
}

void noteRemoved(const Walk& walk, const std::string& hostName) {
    noteChange(walk, [&](DirectoryNames& names) { names.remove(hostName); });
}

namespace {

bool inOneDirectory(const Walk& from, const Walk& to) {
    return from.directoryStatus.st_dev == to.directoryStatus.st_dev &&
           from.directoryStatus.st_ino == to.directoryStatus.st_ino;
}

} // namespace

void noteRenamed(const Walk& from, const std::string& fromName, const Walk& to,
                 const std::string& toName) {
    if (!inOneDirectory(from, to)) {
        noteRemoved(from, fromName);
        noteAdded(to, toName);
        return;
    }
    noteChange(from, [&](DirectoryNames& names) {
        names.remove(fromName);
        names.add(toName);
    });
}

int deleteFile(std::string_view dosPath, const std::function<bool(dev_t, ino_t)>& inUse) {
    Walk walk = walkPath(dosPath);
    if (walk.path.wildcard) return DOS_ERROR_FILE_NOT_FOUND;
    struct stat status {};
    if (int error = existingEntry(walk, status)) return error;
    if (inUse && inUse(status.st_dev, status.st_ino)) return DOS_ERROR_SHARING_VIOLATION;
    // A device node is never removed, though removing it would not touch the device.
    if (S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ||
        isReadOnly(status)) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    if (::unlinkat(walk.fd(), walk.hostName.c_str(), 0) != 0) return removalError(errno);
    noteRemoved(walk, walk.hostName);
    return 0;
}

} // namespace dos

int DosMakeDirectory(LPCSTR path) {
    if (path == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    dos::Walk walk = dos::walkToChange(path);
    if (int error = dos::newEntryError(walk)) return error;
    if (::mkdirat(walk.fd(), walk.hostName.c_str(), 0777) != 0) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    dos::noteAdded(walk, walk.hostName);
    return 0;
}

int DosRemoveDirectory(LPCSTR path) {
    if (path == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    dos::Walk walk = dos::walkPath(path);
    struct stat status {};
    if (int error = dos::existingEntry(walk, status)) {
        return error == DOS_ERROR_FILE_NOT_FOUND ? DOS_ERROR_PATH_NOT_FOUND : error;
    }
    if (!S_ISDIR(status.st_mode)) return DOS_ERROR_PATH_NOT_FOUND;
    if (dos::isReadOnly(status) || dos::isPseudoMountPoint(status, walk.directoryStatus)) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    if (::unlinkat(walk.fd(), walk.hostName.c_str(), AT_REMOVEDIR) != 0) {
        int error = dos::removalError(errno);
        return error == DOS_ERROR_FILE_NOT_FOUND ? DOS_ERROR_PATH_NOT_FOUND : error;
    }
    dos::noteRemoved(walk, walk.hostName);
    dos::DirectoryCache::instance().forget(status);
    dos::OpenDirectories::instance().forget(walk.directoryStatus, walk.hostName);
    return 0;
}

int DosDelete(LPCSTR path) {
    if (path == nullptr) return DOS_ERROR_FILE_NOT_FOUND;
    return dos::deleteFile(path, nullptr);
}

namespace dos {
namespace {

// The entry `from` found (of that status) takes the free name `to` ends at.
int renameToFreeName(const Walk& from, const struct stat& status, Walk& to) {
    if (int error = newEntryError(to)) return error;
    bool isDirectory = S_ISDIR(status.st_mode);
    bool sameParent = inOneDirectory(from, to);
    if (isDirectory && !sameParent) return DOS_ERROR_ACCESS_DENIED;
    if (isDirectory && isPseudoMountPoint(status, from.directoryStatus)) {
        return DOS_ERROR_ACCESS_DENIED;
    }

    std::string newName = hostNameForRename(from, to);
    if (!renameNoReplace(from.fd(), from.hostName, to.fd(), newName)) {
        if (errno != EXDEV || !S_ISREG(status.st_mode)) return DOS_ERROR_ACCESS_DENIED;
        if (int error = moveAcrossDevices(from.fd(), from.hostName, to.fd(), newName,
                                          CrossDevice::KeepWhatIsThere)) {
            return error;
        }
    }
    if (isDirectory) OpenDirectories::instance().forget(from.directoryStatus, from.hostName);
    noteRenamed(from, from.hostName, to, newName);
    return 0;
}

// The file `from` found (of that status) takes the place of the file `to` found, which keeps
// its host name, so a long name stays.
int replaceFile(const Walk& from, const struct stat& status, const Walk& to) {
    struct stat target {};
    if (int error = existingEntry(to, target)) return error;
    if (S_ISDIR(status.st_mode) || S_ISDIR(target.st_mode) || S_ISCHR(target.st_mode) ||
        S_ISBLK(target.st_mode) || isReadOnly(target) ||
        (target.st_dev == status.st_dev && target.st_ino == status.st_ino)) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    if (::renameat(from.fd(), from.hostName.c_str(), to.fd(), to.hostName.c_str()) != 0) {
        if (errno != EXDEV || !S_ISREG(status.st_mode)) return DOS_ERROR_ACCESS_DENIED;
        if (int error = moveAcrossDevices(from.fd(), from.hostName, to.fd(), to.hostName,
                                          CrossDevice::Replace)) {
            return error;
        }
    }
    noteRemoved(from, from.hostName);
    if (!inOneDirectory(from, to)) noteChange(to, [](DirectoryNames&) {});
    return 0;
}

int renamePath(LPCSTR oldPath, LPCSTR newPath, bool replacing) {
    if (oldPath == nullptr || newPath == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    Walk from = walkPath(oldPath);
    struct stat status {};
    if (int error = existingEntry(from, status)) return error;
    Walk to = walkToChange(newPath);
    if (to.error == 0 && to.path.drive != from.path.drive) return DOS_ERROR_NOT_SAME_DEVICE;
    if (replacing && to.found()) return replaceFile(from, status, to);
    return renameToFreeName(from, status, to);
}

} // namespace
} // namespace dos

int DosRename(LPCSTR oldPath, LPCSTR newPath) {
    return dos::renamePath(oldPath, newPath, false);
}

int DosReplaceFile(LPCSTR oldPath, LPCSTR newPath) {
    return dos::renamePath(oldPath, newPath, true);
}

int DosMakeTempDirectory(LPSTR path, UINT size) {
    if (path == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    std::size_t length = std::strlen(path);
    if (length + dos::temporaryNameLength >= size) return DOS_ERROR_PATH_NOT_FOUND;
    std::string made;
    int error = dos::makeTemporary(
        std::string_view(path, length),
        [](const dos::Walk& walk) {
            if (::mkdirat(walk.fd(), walk.hostName.c_str(), 0777) == 0) {
                dos::noteAdded(walk, walk.hostName);
                return 0;
            }
            return errno == EEXIST ? DOS_ERROR_FILE_EXISTS : DOS_ERROR_ACCESS_DENIED;
        },
        made);
    if (error == 0) std::memcpy(path, made.c_str(), made.size() + 1);
    return error;
}

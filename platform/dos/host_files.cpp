#include "dos/host_files.h"

#include "dos/change_time.h"
#include "dos/dos_path.h"
#include "dos/entry_changes.h"
#include "dos/path_walk.h"
#include "dos/searched_entry.h"
#include "dos/temporary_names.h"

#include <platform/dos.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace dos {
namespace {

// The status of the entry the walk found, for an open of this access, taken now unless a
// search just took it and only the entry's kind is needed; else the DOS error.
int statusBeforeOpen(const Walk& walk, int access, struct stat& before, bool& searched) {
    const struct stat* found =
        access == O_RDONLY ? searchedEntry(walk.directoryStatus, walk.hostName) : nullptr;
    searched = found != nullptr;
    if (searched) {
        before = *found;
    } else if (!statusOf(walk.fd(), walk.hostName, before)) {
        return DOS_ERROR_FILE_NOT_FOUND;
    }
    if (!S_ISREG(before.st_mode)) return DOS_ERROR_ACCESS_DENIED;
    if (access != O_RDONLY && (before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    return 0;
}

// Opens the entry the walk found, which must still be the regular file seen before. A FIFO
// that took its place since a status taken now is opened without waiting for a writer.
int openExisting(const Walk& walk, int access, HostFile& file) {
    struct stat before {};
    bool searched = false;
    if (int error = statusBeforeOpen(walk, access, before, searched)) return error;
    UniqueFd fd(::openat(walk.fd(), walk.hostName.c_str(),
                         access | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | (searched ? 0 : O_NONBLOCK)));
    struct stat opened {};
    if (!fd.valid())
        return searched && errno == ENOENT ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_ACCESS_DENIED;
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != before.st_dev || opened.st_ino != before.st_ino) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    // Clears O_NONBLOCK, the only status flag the open set.
    if (!searched) ::fcntl(fd.get(), F_SETFL, 0);
    file.fd = std::move(fd);
    file.device = opened.st_dev;
    file.inode = opened.st_ino;
    file.opened = opened;
    file.created = false;
    return 0;
}

int openToRead(const Walk& walk, HostFile& file) {
    int error = openExisting(walk, O_RDONLY, file);
    // The host reads this much ahead unasked; only a larger file gains from the advice.
    constexpr off_t usualReadAhead = off_t{128} * 1024;
    if (error == 0 && file.opened.st_size > usualReadAhead) {
        ::posix_fadvise(file.fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return error;
}

// Takes a file just made, open as fd (invalid when it could not be made, errno saying why).
bool takeNewFile(UniqueFd fd, HostFile& file) {
    struct stat created {};
    if (!fd.valid() || ::fstat(fd.get(), &created) != 0) return false;
    file.fd = std::move(fd);
    file.device = created.st_dev;
    file.inode = created.st_ino;
    file.opened = created;
    file.created = true;
    return true;
}

// A new file at the free name the walk ends at.
int createAt(const Walk& walk, HostFile& file) {
    if (!takeNewFile(UniqueFd(::openat(walk.fd(), walk.hostName.c_str(),
                                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)),
                     file)) {
        return errno == EEXIST ? DOS_ERROR_FILE_EXISTS : DOS_ERROR_ACCESS_DENIED;
    }
    noteAdded(walk, walk.hostName);
    return 0;
}

int walkError(const Walk& walk) {
    if (walk.error != 0) return walk.error;
    if (walk.path.wildcard || walk.isRoot()) return DOS_ERROR_ACCESS_DENIED;
    if (walk.match == Match::Ambiguous) return DOS_ERROR_ACCESS_DENIED;
    return 0;
}

// 0 when the walk ends at a name no entry answers to, where a new entry may be made; a name
// taken, as some entry's DOS name or its host name, is DOS_ERROR_FILE_EXISTS.
int freeNameError(const Walk& walk) {
    if (walk.error == 0 && !walk.isRoot() && !walk.path.wildcard && walk.match != Match::Missing) {
        return DOS_ERROR_FILE_EXISTS;
    }
    if (int error = walkError(walk)) return error;
    return newEntryError(walk);
}

bool hostUnnamedFilesUsed = true;

int ownDescriptorsFd = -1;

// A child of a fork has descriptors of its own.
void forgetOwnDescriptors() {
    if (ownDescriptorsFd >= 0) ::close(ownDescriptorsFd);
    ownDescriptorsFd = -1;
}

// The directory of the process's own descriptors in /proc, open, or -1 where there is none: an
// unnamed file is given its name through its descriptor's entry there, and a name looked up in
// the open directory is one step, where its whole path is four.
int ownDescriptors() {
    static const bool forksSeen = ::pthread_atfork(nullptr, nullptr, forgetOwnDescriptors) == 0;
    if (ownDescriptorsFd < 0 && forksSeen) {
        ownDescriptorsFd = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return ownDescriptorsFd;
}

// The host's unnamed file in the walked directory; invalid, errno saying why, where there is
// none.
UniqueFd openHostUnnamedFile(const Walk& walk) {
    if (!hostUnnamedFilesUsed || ownDescriptors() < 0) {
        errno = EOPNOTSUPP;
        return UniqueFd();
    }
    return UniqueFd(::openat(walk.fd(), ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666));
}

// The errors of a file system, or a kernel, that has no unnamed files.
bool lacksUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The DOS path of the walked directory, ending in a backslash.
std::string directoryPathOf(const Walk& walk) {
    dosname::DosPath directory{walk.path.drive,
                               {walk.path.components.begin(), walk.path.components.end() - 1}};
    std::string path = dosname::formatDosPath(directory);
    if (!path.ends_with('\\')) path += '\\';
    return path;
}

// Why the host would not give a file its name, as DOS says it.
int namingError(int hostError) {
    switch (hostError) {
    case EEXIST:
        return DOS_ERROR_FILE_EXISTS;
    case EXDEV:
        return DOS_ERROR_NOT_SAME_DEVICE;
    default:
        return DOS_ERROR_ACCESS_DENIED;
    }
}

// Since Linux 6.10 a process may name an unnamed file it opened by the descriptor alone. An
// older kernel answers ENOENT to that (unless the process has a privilege), and the name then
// goes through the descriptor's entry in /proc: a lookup in /proc that costs some microseconds
// a file more.
std::atomic<bool> namedByDescriptor{true};

// Links the host's unnamed file open as fd in at the free name the walk ends at; false, errno
// saying why, when the host would not.
bool linkOpenFile(int fd, const Walk& walk) {
    const bool byDescriptor = namedByDescriptor.load(std::memory_order_relaxed);
    if (byDescriptor) {
        if (::linkat(fd, "", walk.fd(), walk.hostName.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT) return false;
    }
    char openFile[16];
    std::snprintf(openFile, sizeof openFile, "%d", fd);
    if (::linkat(ownDescriptors(), openFile, walk.fd(), walk.hostName.c_str(), AT_SYMLINK_FOLLOW) !=
        0) {
        return false;
    }
    // The ENOENT was the kernel's refusal, not a directory gone: the name is free where it is.
    if (byDescriptor) namedByDescriptor.store(false, std::memory_order_relaxed);
    return true;
}

// Links the host's unnamed file open as fd in at the free name the walk ends at.
int linkInto(int fd, const Walk& walk) {
    if (!linkOpenFile(fd, walk)) return namingError(errno);
    noteAdded(walk, walk.hostName);
    return 0;
}

// Whether the entry the walk ends at is still the unnamed file's temporary.
bool holdsTemporary(const Walk& walk, const UnnamedFile& unnamed) {
    struct stat status {};
    return statusOf(walk.fd(), walk.hostName, status) && status.st_dev == unnamed.device &&
           status.st_ino == unnamed.inode;
}

// The walk to the unnamed file's temporary, while it is still that file.
bool walkToTemporary(const UnnamedFile& unnamed, Walk& walk) {
    walk = walkPath(unnamed.temporaryPath);
    return walk.found() && holdsTemporary(walk, unnamed);
}

// Renames the unnamed file's temporary to the free name the walk ends at.
int renameInto(const UnnamedFile& unnamed, const Walk& walk) {
    Walk temporary;
    if (!walkToTemporary(unnamed, temporary)) return DOS_ERROR_ACCESS_DENIED;
    if (!renameNoReplace(temporary.fd(), temporary.hostName, walk.fd(), walk.hostName)) {
        return namingError(errno);
    }
    noteRenamed(temporary, temporary.hostName, walk, walk.hostName);
    return 0;
}

// The walk that made the unnamed file, while it still ends at the free name dosPath: made for
// that path, its kept end still kept, and the directory unchanged since (a directory removed
// shows no link).
const Walk* walkThatMade(const UnnamedFile& unnamed, std::string_view dosPath) {
    if (!unnamed.madeBy || unnamed.madeFor != dosPath) return nullptr;
    const Walk& walk = *unnamed.madeBy;
    struct stat now {};
    if (!OpenDirectories::instance().walkEndsKeptSince(*walk.keptEnd) ||
        ::fstat(walk.fd(), &now) != 0 || now.st_nlink == 0 ||
        !sameTime(now.st_ctim, walk.directoryStatus.st_ctim)) {
        return nullptr;
    }
    return &walk;
}

} // namespace

void useHostUnnamedFiles(bool use) {
    hostUnnamedFilesUsed = use;
}

void nameUnnamedFilesByDescriptor(bool byDescriptor) {
    namedByDescriptor = byDescriptor;
}

int openForReading(std::string_view dosPath, HostFile& file) {
    Walk walk = walkPath(dosPath);
    if (int error = walkError(walk)) return error;
    if (walk.match == Match::Missing) return DOS_ERROR_FILE_NOT_FOUND;
    return openToRead(walk, file);
}

int openInDirectoryForReading(std::shared_ptr<OpenDirectory> directory, std::string_view hostName,
                              HostFile& file) {
    Walk walk;
    walk.directory = std::move(directory);
    if (::fstat(walk.fd(), &walk.directoryStatus) != 0) return DOS_ERROR_ACCESS_DENIED;
    walk.hostName.assign(hostName);
    return openToRead(walk, file);
}

int openForWriting(std::string_view dosPath, HostFile& file) {
    Walk walk = walkToChange(dosPath);
    if (int error = walkError(walk)) return error;
    if (walk.match == Match::Found) return openExisting(walk, O_RDWR, file);
    if (int error = newEntryError(walk)) return error;
    return createAt(walk, file);
}

int createTemporaryFile(std::string_view directory, HostFile& file, std::string& dosPath) {
    return makeTemporary(
        directory, [&](const Walk& walk) { return createAt(walk, file); }, dosPath);
}

int createNewFile(std::string_view dosPath, HostFile& file) {
    Walk walk = walkToChange(dosPath);
    if (int error = freeNameError(walk)) return error;
    return createAt(walk, file);
}

int createUnnamedFile(std::string_view dosPath, HostFile& file, UnnamedFile& unnamed) {
    Walk walk = walkToChange(dosPath);
    if (int error = freeNameError(walk)) return error;
    if (!takeNewFile(openHostUnnamedFile(walk), file)) {
        if (!lacksUnnamedFiles(errno)) return DOS_ERROR_ACCESS_DENIED;
        auto make = [&](const Walk& temporary) {
            int error = createAt(temporary, file);
            if (error == 0) unnamed.temporaryMadeBy = temporary;
            return error;
        };
        if (int error = makeTemporary(directoryPathOf(walk), make, unnamed.temporaryPath)) {
            return error;
        }
    } else if (walk.keptEnd) {
        unnamed.madeFor.assign(dosPath);
        unnamed.madeBy = std::move(walk);
    }
    unnamed.device = file.device;
    unnamed.inode = file.inode;
    return 0;
}

int nameUnnamedFile(int fd, const UnnamedFile& unnamed, std::string_view dosPath) {
    if (const Walk* made = walkThatMade(unnamed, dosPath)) return linkInto(fd, *made);
    Walk walk = walkToChange(dosPath);
    if (int error = freeNameError(walk)) return error;
    return unnamed.temporaryPath.empty() ? linkInto(fd, walk) : renameInto(unnamed, walk);
}

void discardUnnamedFile(const UnnamedFile& unnamed) {
    if (!unnamed.temporaryMadeBy) return;
    // The walk that made the temporary holds its directory, wherever that went since.
    const Walk& made = *unnamed.temporaryMadeBy;
    if (holdsTemporary(made, unnamed) && ::unlinkat(made.fd(), made.hostName.c_str(), 0) == 0) {
        noteRemoved(made, made.hostName);
    }
}

} // namespace dos

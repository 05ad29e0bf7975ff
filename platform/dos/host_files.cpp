#include "dos/host_files.h"

#include "dos/entry_changes.h"
#include "dos/path_walk.h"
#include "dos/temporary_names.h"

#include <platform/dos.h>

#include <fcntl.h>

#include <cerrno>

namespace dos {
namespace {

// Opens the entry the walk found, which must still be the regular file that statusOf saw.
int openExisting(const Walk& walk, int access, HostFile& file) {
    struct stat before {};
    if (!statusOf(walk.fd(), walk.hostName, before)) return DOS_ERROR_FILE_NOT_FOUND;
    if (!S_ISREG(before.st_mode)) return DOS_ERROR_ACCESS_DENIED;
    if (access != O_RDONLY && (before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    UniqueFd fd(::openat(walk.fd(), walk.hostName.c_str(),
                         access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid()) return DOS_ERROR_ACCESS_DENIED;
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != before.st_dev || opened.st_ino != before.st_ino) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    // Clears O_NONBLOCK, the only status flag the open set.
    ::fcntl(fd.get(), F_SETFL, 0);
    file.fd = std::move(fd);
    file.device = opened.st_dev;
    file.inode = opened.st_ino;
    file.size = opened.st_size;
    file.created = false;
    return 0;
}

// A new file at the free name the walk ends at.
int createAt(const Walk& walk, HostFile& file) {
    UniqueFd fd(::openat(walk.fd(), walk.hostName.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    struct stat created {};
    if (!fd.valid() || ::fstat(fd.get(), &created) != 0) {
        return errno == EEXIST ? DOS_ERROR_FILE_EXISTS : DOS_ERROR_ACCESS_DENIED;
    }
    noteAdded(walk, walk.hostName);
    file.fd = std::move(fd);
    file.device = created.st_dev;
    file.inode = created.st_ino;
    file.created = true;
    return 0;
}

int walkError(const Walk& walk) {
    if (walk.error != 0) return walk.error;
    if (walk.path.wildcard || walk.isRoot()) return DOS_ERROR_ACCESS_DENIED;
    if (walk.match == Match::Ambiguous) return DOS_ERROR_ACCESS_DENIED;
    return 0;
}

} // namespace

int openForReading(std::string_view dosPath, HostFile& file) {
    Walk walk = walkPath(dosPath);
    if (int error = walkError(walk)) return error;
    if (walk.match == Match::Missing) return DOS_ERROR_FILE_NOT_FOUND;
    int error = openExisting(walk, O_RDONLY, file);
    // The host reads this much ahead unasked; only a larger file gains from the advice.
    constexpr off_t usualReadAhead = off_t{128} * 1024;
    if (error == 0 && file.size > usualReadAhead) {
        ::posix_fadvise(file.fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    return error;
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

} // namespace dos

/*
 * Reads the source through a descriptor opened and checked before the copy, and fills a temporary
 * file in the target directory piece by piece. Permissions, times and the close must succeed
 * before a rename gives the copy its final name. The two results, `complete` and `placed`, decide
 * which error is answered and whether the temporary file is unlinked.
 */
#include "dos/cross_device_move.h"

#include "dos/entry_changes.h"
#include "dos/host_write.h"
#include "dos/temporary_names.h"
#include "dos/unique_fd.h"

#include <platform/dos.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace dos {
namespace {

constexpr std::size_t pieceSize = 1 << 18;

bool copyContents(int source, int target) {
    std::unique_ptr<char[]> buffer(new char[pieceSize]);
    off_t offset = 0;
    for (;;) {
        ssize_t count = ::pread(source, buffer.get(), pieceSize, offset);
        // The offset moves only after a successful write, so an interrupted read is repeated at
        // the same place.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        std::size_t wanted = static_cast<std::size_t>(count);
        if (hostWriteAll(target, buffer.get(), wanted, offset) != wanted) return false;
        offset += count;
    }
}

} // namespace

int moveAcrossDevices(int fromDirectory, const std::string& fromName, int toDirectory,
                      const std::string& toName, CrossDevice mode) {
    // O_NONBLOCK keeps the open from waiting on a FIFO; O_NOFOLLOW makes a symbolic link fail
    // here. The type is checked on the open descriptor, so it is that of the file copied.
    UniqueFd source(::openat(fromDirectory, fromName.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!source.valid() || ::fstat(source.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    mode_t permissions = status.st_mode & 0777;
    std::string temporary;
    UniqueFd target = createTemporaryFileAt(toDirectory, permissions, temporary);
    if (!target.valid()) return DOS_ERROR_ACCESS_DENIED;

    timespec times[2] = {status.st_atim, status.st_mtim};
    // The times are set after the writes, which would change them again.
    bool complete = copyContents(source.get(), target.get()) &&
                    ::fchmod(target.get(), permissions) == 0 &&
                    ::futimens(target.get(), times) == 0;
    // The close stands first so that it runs even after a failed copy; it can also report a late
    // write error.
    complete = ::close(target.release()) == 0 && complete;
    bool placed = complete && (mode == CrossDevice::Replace
                                   ? ::renameat(toDirectory, temporary.c_str(), toDirectory,
                                                toName.c_str()) == 0
                                   : renameNoReplace(toDirectory, temporary, toDirectory, toName));
    if (!placed) {
        ::unlinkat(toDirectory, temporary.c_str(), 0);
        return complete ? DOS_ERROR_ACCESS_DENIED : DOS_ERROR_WRITE_FAULT;
    }
    // The source goes only once its copy is whole and in place. A move that cannot remove it
    // takes the copy back where it took a free name; a file it replaced cannot come back.
    if (::unlinkat(fromDirectory, fromName.c_str(), 0) != 0) {
        if (mode == CrossDevice::KeepWhatIsThere) ::unlinkat(toDirectory, toName.c_str(), 0);
        return DOS_ERROR_ACCESS_DENIED;
    }
    return 0;
}

} // namespace dos

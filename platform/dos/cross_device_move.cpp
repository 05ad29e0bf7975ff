#include "dos/cross_device_move.h"

#include "dos/host_write.h"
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
                      const std::string& toName) {
    UniqueFd source(::openat(fromDirectory, fromName.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!source.valid() || ::fstat(source.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    mode_t permissions = status.st_mode & 0777;
    UniqueFd target(::openat(toDirectory, toName.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions));
    if (!target.valid()) return DOS_ERROR_ACCESS_DENIED;

    timespec times[2] = {status.st_atim, status.st_mtim};
    bool complete = copyContents(source.get(), target.get()) &&
                    ::fchmod(target.get(), permissions) == 0 &&
                    ::futimens(target.get(), times) == 0;
    complete = ::close(target.release()) == 0 && complete;
    // The source goes only once its copy is whole; otherwise the partial copy goes.
    if (!complete || ::unlinkat(fromDirectory, fromName.c_str(), 0) != 0) {
        ::unlinkat(toDirectory, toName.c_str(), 0);
        return complete ? DOS_ERROR_ACCESS_DENIED : DOS_ERROR_WRITE_FAULT;
    }
    return 0;
}

} // namespace dos

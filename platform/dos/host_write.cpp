#include "dos/host_write.h"

#include <unistd.h>

#include <cerrno>

namespace dos {
namespace {

HostWrite replacedWrite = nullptr;

ssize_t hostWrite(int fd, const void* data, std::size_t count, off_t offset) {
    return replacedWrite != nullptr ? replacedWrite(fd, data, count, offset)
                                    : ::pwrite(fd, data, count, offset);
}

} // namespace

std::size_t hostWriteAll(int fd, const void* data, std::size_t count, off_t offset) {
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        ssize_t written =
            hostWrite(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    return done;
}

ssize_t hostCopyRange(int fromFd, off_t& fromOffset, int toFd, off_t& toOffset, std::size_t count) {
    if (replacedWrite != nullptr) {
        errno = ENOSYS;
        return -1;
    }
    for (;;) {
        ssize_t copied = ::copy_file_range(fromFd, &fromOffset, toFd, &toOffset, count, 0);
        if (copied >= 0 || errno != EINTR) return copied;
    }
}

void replaceHostWrite(HostWrite write) {
    replacedWrite = write;
}

} // namespace dos

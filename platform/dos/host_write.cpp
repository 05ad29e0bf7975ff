#include "dos/host_write.h"

#include <platform/file_testing.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace dos {
namespace {

std::optional<std::uint64_t> injectedSpace;

// pwrite, unless the injected free space runs out: then what fits, and ENOSPC after.
ssize_t hostWrite(int fd, const void* data, std::size_t count, off_t offset) {
    if (injectedSpace) {
        if (*injectedSpace == 0 && count > 0) {
            errno = ENOSPC;
            return -1;
        }
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, *injectedSpace));
    }
    ssize_t written = ::pwrite(fd, data, count, offset);
    if (injectedSpace && written > 0) *injectedSpace -= static_cast<std::uint64_t>(written);
    return written;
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

} // namespace dos

void InjectDiskFull(std::uint64_t bytesLeft) {
    dos::injectedSpace = bytesLeft;
}

void ClearInjectedDiskFull() {
    dos::injectedSpace.reset();
}

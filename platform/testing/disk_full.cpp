// A disk that runs full (file_testing.h), standing in for the host's pwrite.
#include <platform/file_testing.h>

#include "dos/host_write.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

std::optional<std::uint64_t> spaceLeft;

// What fits of the piece, and ENOSPC once nothing does.
ssize_t writeWhatFits(int fd, const void* data, std::size_t count, off_t offset) {
    if (*spaceLeft == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
    }
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, *spaceLeft));
    ssize_t written = ::pwrite(fd, data, count, offset);
    if (written > 0) *spaceLeft -= static_cast<std::uint64_t>(written);
    return written;
}

} // namespace

void InjectDiskFull(std::uint64_t bytesLeft) {
    spaceLeft = bytesLeft;
    dos::replaceHostWrite(writeWhatFits);
}

void ClearInjectedDiskFull() {
    dos::replaceHostWrite(nullptr);
    spaceLeft.reset();
}

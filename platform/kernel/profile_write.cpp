// A profile written whole: into a new file beside the old one, which then takes its place.
#include "kernel/profile_write.h"

#include "dos/host_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

namespace kernel {
namespace {

bool hasWriteBit(const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

std::string directoryOf(const std::string& hostPath) {
    std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

// A new file in the directory under a name of its own (hidden, so that no listing shows it
// for the moment it exists); the mode is the one a new file gets, or the old file's.
std::optional<std::string> createSibling(const std::string& hostPath,
                                         const std::optional<mode_t>& oldMode, int& fd) {
    static std::atomic<unsigned> serial{0};
    const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
    const std::string stem = directoryOf(hostPath) + "/." + name + "." + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string sibling = stem + "-" + std::to_string(serial++);
        fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (oldMode) fchmod(fd, *oldMode & 07777);
            return sibling;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool replaceProfileFile(const std::string& hostPath, std::string_view text) {
    struct stat old {};
    std::optional<mode_t> oldMode;
    if (lstat(hostPath.c_str(), &old) == 0 && !S_ISLNK(old.st_mode)) {
        // A read-only file stays as it is, as DOS keeps it; a directory or a device is no
        // profile to replace.
        if (!S_ISREG(old.st_mode) || !hasWriteBit(old)) return false;
        oldMode = old.st_mode;
    }
    int fd = -1;
    std::optional<std::string> sibling = createSibling(hostPath, oldMode, fd);
    if (!sibling) return false;
    bool complete = dos::hostWriteAll(fd, text.data(), text.size(), 0) == text.size();
    // On the disk before it takes the old file's place, so that a crash leaves one or the other.
    complete = fsync(fd) == 0 && complete;
    complete = close(fd) == 0 && complete;
    if (complete && rename(sibling->c_str(), hostPath.c_str()) == 0) return true;
    unlink(sibling->c_str());
    return false;
}

} // namespace kernel

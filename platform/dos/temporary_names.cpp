#include "dos/temporary_names.h"

#include "dos/entry_changes.h"

#include <platform/dos.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace dos {
namespace {

// Fresh names tried before giving up: only a directory crowded with temporaries, or one where
// nothing can be made, runs through them.
constexpr int attempts = 32;

// Seeded from the host once per process, and again in a forked child, so that two processes
// never draw the same names in step; the fork says so itself, so a name costs no host call.
bool seedDue = true;

std::mt19937_64& generator() {
    static std::mt19937_64 random;
    static const bool watchingForks =
        ::pthread_atfork(nullptr, nullptr, [] { seedDue = true; }) == 0;
    if (seedDue || !watchingForks) {
        seedDue = false;
        random.seed(std::random_device()());
    }
    return random;
}

} // namespace

std::string temporaryName() {
    static constexpr char symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof symbols - 2);
    std::mt19937_64& random = generator();
    std::string name = "~TR";
    for (int i = 0; i < 5; ++i)
        name += symbols[pick(random)];
    return name + ".TMP";
}

int makeTemporary(std::string_view directory, const std::function<int(const Walk&)>& make,
                  std::string& made) {
    if (directory.empty() || directory.back() != '\\') return DOS_ERROR_PATH_NOT_FOUND;
    int error = DOS_ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < attempts && error == DOS_ERROR_FILE_EXISTS; ++attempt) {
        std::string candidate = std::string(directory) + temporaryName();
        Walk walk = walkPath(candidate);
        // A name some entry answers to already, as its DOS name or otherwise, is taken.
        error = walk.error == 0 && walk.match != Match::Missing ? DOS_ERROR_FILE_EXISTS
                                                                : newEntryError(walk);
        if (error == 0) error = make(walk);
        if (error == 0) made = std::move(candidate);
    }
    return error;
}

UniqueFd createTemporaryFileAt(int directoryFd, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        name = temporaryName();
        UniqueFd fd(::openat(directoryFd, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return UniqueFd();
}

} // namespace dos

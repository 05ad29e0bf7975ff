// Every write of file contents to the host goes through here, so that tests can make the
// disk run full (platform/file_testing.h).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dos {

// pwrite, unless the injected free space runs out: then it writes what fits and fails with
// ENOSPC.
ssize_t hostWrite(int fd, const void* data, std::size_t count, off_t offset);

// Writes everything, retrying partial writes; the count written (less on a failure).
std::size_t hostWriteAll(int fd, const void* data, std::size_t count, off_t offset);

} // namespace dos

// Every write of file contents to the host goes through here, so that tests can make the
// disk run full (platform/file_testing.h).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dos {

// Writes everything at the offset, retrying partial writes; the count written, less on a
// failure. Injected free space (platform/file_testing.h) fails it as a full disk would.
std::size_t hostWriteAll(int fd, const void* data, std::size_t count, off_t offset);

} // namespace dos

// Every write of file contents to the host goes through here, so that a test can stand in for
// the host's pwrite (a disk that runs full: file_testing.h of the testing library).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dos {

// Writes everything at the offset, retrying partial writes; the count written, less on a
// failure.
std::size_t hostWriteAll(int fd, const void* data, std::size_t count, off_t offset);

// What writes one piece: pwrite's contract (the count written, or -1 with errno set).
using HostWrite = ssize_t (*)(int fd, const void* data, std::size_t count, off_t offset);
// Puts a test's write in place of pwrite; nullptr gives pwrite back.
void replaceHostWrite(HostWrite write);

} // namespace dos

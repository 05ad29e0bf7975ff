// Every write of file contents to the host goes through here, so that a test can stand in for
// the host's pwrite (a disk that runs full: file_testing.h of the testing library).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dos {

// Writes everything at the offset, retrying partial writes; the count written, less on a
// failure.
std::size_t hostWriteAll(int fd, const void* data, std::size_t count, off_t offset);

// Copies up to count bytes by the host's own copy (copy_file_range), from and to the offsets,
// which advance by the count copied: that count, 0 at the source's end, or -1 with errno set.
// While a test's write stands in for pwrite the host copies nothing (-1, ENOSYS), so that
// every byte meets that write.
ssize_t hostCopyRange(int fromFd, off_t& fromOffset, int toFd, off_t& toOffset, std::size_t count);

// What writes one piece: pwrite's contract (the count written, or -1 with errno set).
using HostWrite = ssize_t (*)(int fd, const void* data, std::size_t count, off_t offset);
// Puts a test's write in place of pwrite; nullptr gives pwrite back.
void replaceHostWrite(HostWrite write);

} // namespace dos

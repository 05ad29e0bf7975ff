// Test hooks of the file services: a disk that runs full.
#pragma once

#include <cstdint>

// From now on the host takes only this many more bytes of file contents, then every write
// fails as on a full disk.
void InjectDiskFull(std::uint64_t bytesLeft);
void ClearInjectedDiskFull();

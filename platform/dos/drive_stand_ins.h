// What the host says of a drive's free space and file system, which a test may stand in for
// (a small or FAT drive without mounting one: file_testing.h of the testing library).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dos {

struct DriveStandIn {
    std::optional<std::uint64_t> freeBytes;
    std::optional<std::string> fileSystem;
};

// The stand-in of a drive index (0 for A:); empty unless a test set it.
DriveStandIn& driveStandIn(int drive);
void clearDriveStandIns();

} // namespace dos

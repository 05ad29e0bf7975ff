// A drive's free space and file system as a test wants them (file_testing.h).
#include <platform/file_testing.h>

#include "dos/drive_stand_ins.h"

#include <cctype>

namespace {

int driveOfLetter(char letter) {
    return std::toupper(static_cast<unsigned char>(letter)) - 'A';
}

} // namespace

void InjectDiskFreeSpace(char letter, std::uint64_t bytes) {
    dos::driveStandIn(driveOfLetter(letter)).freeBytes = bytes;
}

void InjectFileSystemName(char letter, const char* name) {
    dos::driveStandIn(driveOfLetter(letter)).fileSystem = name;
}

void ClearInjectedDriveFacts() {
    dos::clearDriveStandIns();
}

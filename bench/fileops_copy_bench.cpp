// Copies a 1 GiB file with the file engine (transferEntry in copy mode, confirmations off),
// beside `cp`. Target: 1.2 or less.
#include "side_by_side.h"

#include "base/app_settings.h"
#include "base/command_ids.h"
#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr std::size_t fileSize = std::size_t{1} << 30;
constexpr int rounds = 5;

void copyWithTheEngine() {
    if (transferEntry("X:\\SOURCE.BIN", "X:\\TARGET.BIN") != OP_DONE) {
        throw std::runtime_error("transferEntry");
    }
}

} // namespace

int main() {
    std::string directory = bench::makeScratchDirectory("tralo-fileops-copy");
    std::string source = directory + "/SOURCE.BIN";
    std::string target = directory + "/TARGET.BIN";
    bench::makeCopySource(source, fileSize);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    appSettings.transferMode = CMD_COPY;
    appSettings.confirmPolicy = CMD_CONFIRM_NONE;

    const bench::CopyTimes times =
        bench::timeCopyBesideCp(source, target, rounds, copyWithTheEngine);
    bench::runTool({"rm", "-rf", directory});

    std::printf("Copying a 1 GiB file, median of %d rounds\n", rounds);
    bench::report("transferEntry (copy)", times.tralo, times.cp, "cp", 1.2);
    return 0;
}

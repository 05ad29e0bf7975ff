// Copies a 1 GiB file with the file engine (transferEntry in copy mode, confirmations off),
// beside `cp`. Target: 1.2 or less.
#include "side_by_side.h"

#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr std::size_t fileSize = std::size_t{1} << 30;
constexpr int rounds = 5;

void copyWithTheEngine() {
    OperationQuestions questions{TransferMode::Copy, ConfirmPolicy::None, true};
    if (transferEntry("X:\\SOURCE.BIN", "X:\\TARGET.BIN", &questions) != OP_DONE) {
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

    const bench::CopyTimes times =
        bench::timeCopyBesideCp(source, target, rounds, copyWithTheEngine);
    bench::runTool({"rm", "-rf", directory});

    std::printf("Copying a 1 GiB file, median of %d rounds\n", rounds);
    bench::report("transferEntry (copy)", times.tralo, times.cp, "cp", 1.2);
    return 0;
}

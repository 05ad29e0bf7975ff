// Copies a 1 GiB file with the file engine (transferEntry in copy mode, confirmations off),
// beside `cp`, on the work disk and from tmpfs to tmpfs, with the program's trash window
// holding 100 paths. Target: 1.1 or less.
#include "file_copy.h"
#include "program_setup.h"
#include "side_by_side.h"

#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

void copyWithTheEngine() {
    OperationQuestions questions{TransferMode::Copy, ConfirmPolicy::None, true};
    if (transferEntry("X:\\SOURCE.BIN", "X:\\TARGET.BIN", &questions) != OP_DONE) {
        throw std::runtime_error("transferEntry");
    }
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("fileops_copy_bench", [](const std::string& scratch) {
        DosClearDrives();
        bench::makeProgramWithTrash(scratch);
        bench::measureCopiesBesideCp(scratch, "transferEntry (copy)", 1.1, copyWithTheEngine);
    });
}

// Copies a 1 GiB file through OpenFile, _lread and _lwrite in the file engine's 32,767-byte
// pieces, beside `cp`. Target: 1.2 or less.
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/file.h>

#include <memory>

namespace {

constexpr std::size_t fileSize = std::size_t{1} << 30;
constexpr UINT pieceSize = 32767;
constexpr int rounds = 5;

void copyThroughHandles() {
    HFILE source = OpenFile("X:\\SOURCE.BIN", nullptr, OF_READ | OF_SHARE_DENY_WRITE);
    HFILE target = OpenFile("X:\\TARGET.BIN", nullptr, OF_CREATE | OF_SHARE_EXCLUSIVE);
    if (source == HFILE_ERROR || target == HFILE_ERROR) throw std::runtime_error("open");
    std::unique_ptr<char[]> buffer(new char[pieceSize]);
    for (UINT got; (got = _lread(source, buffer.get(), pieceSize)) != 0;) {
        if (got == static_cast<UINT>(HFILE_ERROR) || _lwrite(target, buffer.get(), got) != got) {
            throw std::runtime_error("copy");
        }
    }
    if (_lclose(target) != 0 || _lclose(source) != 0) throw std::runtime_error("close");
}

} // namespace

int main() {
    std::string directory = bench::makeScratchDirectory("tralo-copy");
    std::string source = directory + "/SOURCE.BIN";
    std::string target = directory + "/TARGET.BIN";
    bench::makeCopySource(source, fileSize);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);

    const bench::CopyTimes times =
        bench::timeCopyBesideCp(source, target, rounds, copyThroughHandles);
    bench::runTool({"rm", "-rf", directory});

    std::printf("Copying 1 GiB in %u-byte pieces, median of %d rounds\n", pieceSize, rounds);
    bench::report("OpenFile/_lread/_lwrite", times.tralo, times.cp, "cp", 1.2);
    return 0;
}

// Copies a 1 GiB file through OpenFile, _lread and _lwrite in the file engine's 32,767-byte
// pieces, beside `cp`, on the work disk and from tmpfs to tmpfs. Target: 1.1 or less.
#include "file_copy.h"
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/file.h>

#include <memory>

namespace {

constexpr UINT pieceSize = 32767;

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
    return bench::measureInScratchDirectory("file_copy_bench", [](const std::string& scratch) {
        DosClearDrives();
        bench::measureCopiesBesideCp(scratch, "OpenFile/_lread/_lwrite", 1.1, copyThroughHandles);
    });
}

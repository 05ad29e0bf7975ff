// Copies a 1 GiB file through OpenFile, _lread and _lwrite in the file engine's 32,767-byte
// pieces, beside `cp`. Target: 1.2 or less.
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/file.h>

#include <fcntl.h>

#include <memory>

namespace {

constexpr std::size_t fileSize = std::size_t{1} << 30;
constexpr UINT pieceSize = 32767;
constexpr int rounds = 5;

void makeSource(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    std::unique_ptr<char[]> chunk(new char[1 << 20]);
    for (std::size_t i = 0; i < (1 << 20); ++i)
        chunk[i] = static_cast<char>(i * 2654435761u >> 13);
    for (std::size_t done = 0; done < fileSize; done += 1 << 20) {
        if (::write(fd, chunk.get(), 1 << 20) != 1 << 20) throw std::runtime_error("write");
    }
    ::close(fd);
}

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
    makeSource(source);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);

    std::vector<double> cp, handles;
    for (int round = 0; round < rounds; ++round) {
        ::unlink(target.c_str());
        ::sync();
        cp.push_back(bench::secondsOf([&] { bench::runTool({"cp", source, target}); }));
        ::unlink(target.c_str());
        ::sync();
        handles.push_back(bench::secondsOf(copyThroughHandles));
    }
    bench::runTool({"rm", "-rf", directory});

    std::printf("Copying 1 GiB in %u-byte pieces, median of %d rounds\n", pieceSize, rounds);
    bench::report("OpenFile/_lread/_lwrite", bench::median(handles), bench::median(cp), "cp", 1.2);
    return 0;
}

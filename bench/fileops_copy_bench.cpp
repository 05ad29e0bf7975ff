// Copies a 1 GiB file with the file engine (transferEntry in copy mode, confirmations off),
// beside `cp`. Target: 1.2 or less.
#include "side_by_side.h"

#include "fileops/transfer.h"
#include "shell/app_settings.h"
#include "shell/command_ids.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <fcntl.h>

#include <memory>

namespace {

constexpr std::size_t fileSize = std::size_t{1} << 30;
constexpr std::size_t chunkSize = std::size_t{1} << 20;
constexpr int rounds = 5;

void makeSource(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    std::unique_ptr<char[]> chunk(new char[chunkSize]);
    for (std::size_t i = 0; i < chunkSize; ++i)
        chunk[i] = static_cast<char>(i * 2654435761u >> 13);
    for (std::size_t done = 0; done < fileSize; done += chunkSize) {
        if (::write(fd, chunk.get(), chunkSize) != static_cast<ssize_t>(chunkSize)) {
            throw std::runtime_error("write");
        }
    }
    ::close(fd);
}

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
    makeSource(source);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    appSettings.transferMode = CMD_COPY;
    appSettings.confirmPolicy = CMD_CONFIRM_NONE;

    std::vector<double> cp, engine;
    for (int round = 0; round < rounds; ++round) {
        ::unlink(target.c_str());
        ::sync();
        cp.push_back(bench::secondsOf([&] { bench::runTool({"cp", source, target}); }));
        ::unlink(target.c_str());
        ::sync();
        engine.push_back(bench::secondsOf(copyWithTheEngine));
    }
    bench::runTool({"rm", "-rf", directory});

    std::printf("Copying a 1 GiB file, median of %d rounds\n", rounds);
    bench::report("transferEntry (copy)", bench::median(engine), bench::median(cp), "cp", 1.2);
    return 0;
}

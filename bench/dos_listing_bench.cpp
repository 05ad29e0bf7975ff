// Lists a directory of 10,000 entries (a third of them with aliases) through find first and
// find next, beside `find DIR -maxdepth 1 -printf '%s %T@\n'`. Target: 1.5 or less.
//
// "read" lists with the layer's name cache dropped first, so the directory is read and named
// afresh as on a first visit; "cached" lists a directory whose names the layer has kept.
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <fcntl.h>

#include <cstdint>

namespace {

constexpr int entryCount = 10000;
constexpr int rounds = 21;

void fill(const std::string& directory) {
    for (int i = 0; i < entryCount; ++i) {
        char name[64];
        if (i % 3 == 0) {
            std::snprintf(name, sizeof name, "/Long file name %05d.text", i);
        } else {
            std::snprintf(name, sizeof name, "/F%07d.TXT", i);
        }
        int fd = ::open((directory + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, name, 10) != 10 || ::close(fd) != 0) {
            throw std::runtime_error("cannot fill " + directory);
        }
    }
}

std::uint64_t listThroughDos() {
    std::uint64_t total = 0;
    int count = 0;
    DosFindData data{};
    for (int answer = DosFindFirst("X:\\*.*", 0x17, &data); answer == 0;
         answer = DosFindNext(&data)) {
        total += data.size + data.date + data.time;
        ++count;
    }
    if (count != entryCount) throw std::runtime_error("listed " + std::to_string(count));
    return total;
}

} // namespace

int main() {
    std::string directory = bench::makeScratchDirectory("tralo-listing");
    fill(directory);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    // A directory changed moments ago is read again at each listing; let it settle, as the
    // directories a user opens have.
    ::sleep(3);

    std::vector<double> find, read, cached;
    std::vector<std::string> findCommand = {"find", directory, "-maxdepth",
                                            "1",    "-printf", "%s %T@\n"};
    listThroughDos();
    for (int round = 0; round < rounds; ++round) {
        find.push_back(bench::secondsOf([&] { bench::runTool(findCommand); }));
        read.push_back(bench::secondsOf([] {
            DosDropCaches();
            listThroughDos();
        }));
        cached.push_back(bench::secondsOf([] { listThroughDos(); }));
    }
    bench::runTool({"rm", "-rf", directory});

    std::printf("Listing %d entries, median of %d rounds\n", entryCount, rounds);
    bench::report("find first/next, directory read afresh", bench::median(read),
                  bench::median(find), "find", 1.5);
    bench::report("find first/next, names cached", bench::median(cached), bench::median(find),
                  "find", 1.5);
    return 0;
}

// Copies a tree of 50,000 files in 500 directories with the file engine (transferEntry in copy
// mode, confirmations off) beside `cp -r --preserve=timestamps` (target: 1.3 or less), then
// deletes the copies with deleteTree beside `rm -rf` (target: 1.3 or less).
#include "side_by_side.h"

#include "fileops/deletion.h"
#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int topDirectories = 20;
constexpr int subdirectoriesEach = 24; // 20 + 20 x 24 = 500 directories
constexpr int filesPerDirectory = 100;
constexpr int rounds = 3;

// Sizes as a user's documents tree has them: mostly small, some of a few pages.
std::size_t sizeOf(int index) {
    static const std::size_t sizes[] = {0,     120,   700,   1'500,  3'000,
                                        4'096, 6'000, 9'000, 20'000, 48'000};
    return sizes[static_cast<std::size_t>(index) * 7 % std::size(sizes)];
}

void fillDirectory(const std::string& directory, int& index, const char* bytes) {
    for (int i = 0; i < filesPerDirectory; ++i, ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "/F%04d.DAT", i);
        int fd = ::open((directory + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        std::size_t size = sizeOf(index);
        if (fd < 0 || ::write(fd, bytes, size) != static_cast<ssize_t>(size) || ::close(fd) != 0) {
            throw std::runtime_error("cannot fill " + directory);
        }
    }
}

void makeTree(const std::string& root) {
    static char bytes[48'000];
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    ::mkdir(root.c_str(), 0755);
    int index = 0;
    char name[32];
    for (int top = 0; top < topDirectories; ++top) {
        std::snprintf(name, sizeof name, "/DIR%02d", top);
        std::string directory = root + name;
        ::mkdir(directory.c_str(), 0755);
        fillDirectory(directory, index, bytes);
        for (int sub = 0; sub < subdirectoriesEach; ++sub) {
            std::snprintf(name, sizeof name, "/SUB%02d", sub);
            std::string subdirectory = directory + name;
            ::mkdir(subdirectory.c_str(), 0755);
            fillDirectory(subdirectory, index, bytes);
        }
    }
}

void expectDone(OpResult result, const char* what) {
    if (result != OP_DONE) throw std::runtime_error(what);
}

} // namespace

int main() {
    std::string directory = bench::makeScratchDirectory("tralo-fileops-tree");
    std::string source = directory + "/SOURCE";
    std::string target = directory + "/TARGET";
    makeTree(source);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    OperationQuestions questions{TransferMode::Copy, ConfirmPolicy::None, true};

    std::vector<double> cp, copy, rm, remove;
    for (int round = 0; round < rounds; ++round) {
        ::sync();
        cp.push_back(bench::secondsOf([&] {
            bench::runTool({"cp", "-r", "--preserve=timestamps", source, target});
        }));
        ::sync();
        rm.push_back(bench::secondsOf([&] { bench::runTool({"rm", "-rf", target}); }));
        ::sync();
        copy.push_back(bench::secondsOf([&] {
            expectDone(transferEntry("X:\\SOURCE", "X:\\TARGET", &questions), "transferEntry");
        }));
        ::sync();
        remove.push_back(
            bench::secondsOf([] { expectDone(deleteTree("X:\\TARGET"), "deleteTree"); }));
    }
    bench::runTool({"rm", "-rf", directory});

    std::printf("A tree of %d files in %d directories, median of %d rounds\n",
                (topDirectories + topDirectories * subdirectoriesEach) * filesPerDirectory,
                topDirectories + topDirectories * subdirectoriesEach, rounds);
    bench::report("transferEntry (copy) of the tree", bench::median(copy), bench::median(cp),
                  "cp -r", 1.3);
    bench::report("deleteTree of the tree", bench::median(remove), bench::median(rm), "rm -rf",
                  1.3);
    return 0;
}

// The listing of a directory window beside the standard tools, run in turns:
//
// - refreshList of a directory of 10,000 files (a third with aliases), with the date and
//   size columns, no directory sizes, sorted by name: the scan, the sort, the measuring of
//   the columns and the refill of the list box on the headless screen, beside
//   `find DIR -maxdepth 1 -printf '%s %T@\n'`. Target: 2.0 or less.
// - treeSize of a tree of 50,000 files in 500 directories beside `du -sb --apparent-size`.
//   Target: 1.5 or less.
//
// "read afresh" drops the DOS layer's cached listings first, as on a first visit; "cached"
// lists directories the layer has kept, as a refresh does.
#include "listing_directory.h"
#include "program_setup.h"
#include "side_by_side.h"

#include "dirwin/tree_size.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <sys/stat.h>

namespace {

constexpr int listingFiles = 10000;
constexpr int treeDirectories = 500;
constexpr int filesPerDirectory = 100;
constexpr int rounds = 11;

void fillTree(const std::string& root) {
    for (int d = 0; d < treeDirectories; ++d) {
        // Ten directories of fifty below each other: walks of some depth, as real trees have.
        std::string directory = root + "/G" + std::to_string(d / 50);
        ::mkdir(directory.c_str(), 0755);
        directory += "/D" + std::to_string(d);
        if (::mkdir(directory.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make " + directory);
        for (int f = 0; f < filesPerDirectory; ++f) {
            bench::writeSmallFile(directory + "/F" + std::to_string(f) + ".DAT",
                                  static_cast<std::size_t>(f));
        }
    }
}

void measureListing(const std::string& root, HWND window) {
    std::string directory = root + "/listing";
    bench::fillListingDirectory(directory, listingFiles);
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    const bench::ReadTimes times =
        bench::timeBesideTool({"find", directory, "-maxdepth", "1", "-printf", "%s %T@\n"}, rounds,
                              [window] { bench::listOnce(window, "X:\\", listingFiles); });
    std::printf("refreshList of %d files, median of %d rounds\n", listingFiles, rounds);
    bench::report("refreshList, directory read afresh", times.afresh, times.tool, "find", 2.0);
    bench::report("refreshList, names cached", times.cached, times.tool, "find", 2.0);
}

void measureTreeSize(const std::string& root) {
    std::string tree = root + "/tree";
    ::mkdir(tree.c_str(), 0755);
    fillTree(tree);
    DosMapDrive('Y', tree.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    std::uint64_t expected = 0;
    for (int f = 0; f < filesPerDirectory; ++f)
        expected += static_cast<std::uint64_t>(f);
    expected *= treeDirectories;

    const bench::ReadTimes times =
        bench::timeBesideTool({"du", "-sb", "--apparent-size", tree}, rounds, [expected] {
            if (treeSize("Y:") != expected) throw std::runtime_error("treeSize is wrong");
        });
    std::printf("treeSize of %d files in %d directories, median of %d rounds\n",
                treeDirectories * filesPerDirectory, treeDirectories, rounds);
    bench::report("treeSize, directories read afresh", times.afresh, times.tool, "du", 1.5);
    bench::report("treeSize, names cached", times.cached, times.tool, "du", 1.5);
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("listing_bench", [](const std::string& root) {
        DosClearDrives();
        bench::useListingSettings();
        bench::makeFrame();
        measureListing(root, bench::makeDirectoryWindow());
        measureTreeSize(root);
    });
}

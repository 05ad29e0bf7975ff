// The listing of a directory window and its tree sizes beside the standard tools, run in
// turns, with the program's trash window holding 100 paths (each entry found asks it):
//
// - refreshList of a directory of 10,000 files (a third with aliases), with the date and
//   size columns, no directory sizes, sorted by name: the scan, the sort, the measuring of
//   the columns and the refill of the list box on the headless screen, beside
//   `find DIR -maxdepth 1 -printf '%s %T@\n'`. Target: 1.5 or less.
// - treeSize of trees of 50,000 files in 500 directories and of 200,000 in 2,000, beside
//   `du -sb --apparent-size`. Target: 1.1 or less.
// - treeSize of a chain of 120 directories with one-letter names, the deepest whose DOS paths
//   stay within 259 characters, beside du. Target: 1.5 or less.
//
// Every tree size must equal du's count of the files' bytes. "read afresh" drops the DOS
// layer's cached listings first, as on a first visit; "names cached" reads directories the
// layer has kept, as a refresh does.
#include "listing_directory.h"
#include "program_setup.h"
#include "side_by_side.h"
#include "trees.h"

#include "dirwin/tree_size.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <sys/stat.h>

namespace {

constexpr int deepLevels = 120;
constexpr char deepFiles[] = "BCDEFGHIJKLMNOPQRSTU"; // each level's files; its directory is A

void measureListing(const std::string& root, HWND window, const std::string& empty) {
    const int listingFiles = bench::sized(10000, 500);
    std::string directory = root + "/listing";
    bench::fillListingDirectory(directory, listingFiles);
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    bench::measureReadBesideTool(
        "refreshList of " + bench::countText(listingFiles), bench::findListing(directory, empty),
        "find", 1.5, bench::roundsBetween(11, 31),
        [window, listingFiles] { bench::listOnce(window, "X:\\", listingFiles); });
}

// Tree sizes of the tree at `tree`, mapped as Y:, beside du's; each must be du's count.
void measureTreeSize(const std::string& work, const std::string& tree, const std::string& empty,
                     double target, bench::Rounds rounds) {
    DosMapDrive('Y', tree.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();
    const std::uint64_t expected = bench::fileBytesByDu(tree);
    bench::measureReadBesideTool(work, bench::duOf(tree, empty), "du", target, rounds, [&] {
        TreeSize size = treeSize("Y:");
        if (!size.complete) throw std::runtime_error("treeSize of " + work + " is not complete");
        if (size.bytes != expected) {
            throw std::runtime_error("treeSize of " + work + " is " + std::to_string(size.bytes) +
                                     ", du counts " + std::to_string(expected));
        }
    });
}

void measureWideTree(const std::string& root, const std::string& name,
                     const bench::TreeShape& shape, const std::string& empty,
                     bench::Rounds rounds) {
    std::string tree = root + "/" + name;
    bench::makeTree(tree, shape);
    measureTreeSize("treeSize of " + bench::treeText(shape), tree, empty, 1.1, rounds);
    bench::runTool({"rm", "-rf", tree});
}

// A chain of directories named A below the root, each also holding the one-letter files.
void makeDeepTree(const std::string& root, int levels) {
    std::string directory = root;
    int index = 0;
    for (int level = 0; level <= levels; ++level) {
        if (::mkdir(directory.c_str(), 0755) != 0) {
            throw std::runtime_error("cannot make level " + std::to_string(level));
        }
        if (level > 0) { // the root is the drive's, as C:\ holds the first directory
            for (const char* file = deepFiles; *file != '\0'; ++file, ++index) {
                std::string contents(bench::smallSize(index), 'x');
                bench::writeFile(directory + "/" + *file, contents.data(), contents.size());
            }
        }
        directory += "/A";
    }
}

void measureDeepTree(const std::string& root, const std::string& empty) {
    std::string tree = root + "/deep";
    const int levels = bench::sized(deepLevels, 20);
    makeDeepTree(tree, levels);
    measureTreeSize("treeSize of " + std::to_string(levels) + " levels, one-letter names", tree,
                    empty, 1.5, bench::roundsBetween(11, 31));
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("listing_bench", [](const std::string& root) {
        DosClearDrives();
        bench::makeProgramWithTrash(root);
        std::string empty = root + "/empty";
        bench::fillListingDirectory(empty, 0);
        measureListing(root, bench::makeDirectoryWindow(), empty);
        measureWideTree(root, "tree",
                        bench::TreeShape{bench::sized(20, 2), bench::sized(24, 4),
                                         bench::sized(100, 10), bench::smallSize},
                        empty, bench::roundsBetween(11, 31));
        measureWideTree(root, "large-tree",
                        bench::TreeShape{bench::sized(40, 2), bench::sized(49, 9),
                                         bench::sized(100, 10), bench::smallSize},
                        empty, bench::roundsBetween(7, 21));
        measureDeepTree(root, empty);
    });
}

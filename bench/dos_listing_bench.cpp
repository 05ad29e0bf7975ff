// Lists a directory through find first and find next, beside
// `find DIR -maxdepth 1 -printf '%s %T@\n'`, at two sizes: 10,000 entries, and 100,000, a
// directory larger than a directory window may show. Target: 1.5 or less at both.
//
// "read afresh" lists with the layer's name cache dropped first, so the directory is read and
// named afresh as on a first visit; "names cached" lists a directory whose names the layer
// has kept.
#include "listing_directory.h"
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr double target = 1.5;

void measureListing(const std::string& root, const std::string& name, int entryCount,
                    bench::Rounds rounds) {
    std::string directory = root + "/" + name, empty = root + "/empty";
    bench::fillListingDirectory(directory, entryCount);
    bench::fillListingDirectory(empty, 0);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    bench::measureReadBesideTool("find first/next of " + bench::countText(entryCount),
                                 bench::findListing(directory, empty), "find", target, rounds,
                                 [entryCount] { bench::listThroughDos(entryCount); });
    bench::runTool({"rm", "-rf", directory});
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("dos_listing_bench", [](const std::string& root) {
        measureListing(root, "ten-thousand", bench::sized(10000, 500),
                       bench::roundsBetween(11, 31));
        measureListing(root, "hundred-thousand", bench::sized(100000, 2000),
                       bench::roundsBetween(7, 15));
    });
}

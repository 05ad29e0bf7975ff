// Lists a directory through find first and find next, beside
// `find DIR -maxdepth 1 -printf '%s %T@\n'`, at two sizes: 10,000 entries, and 100,000, a
// directory larger than a directory window may show. Target: 1.5 or less at both.
//
// "read" lists with the layer's name cache dropped first, so the directory is read and named
// afresh as on a first visit; "cached" lists a directory whose names the layer has kept.
#include "listing_directory.h"
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr double target = 1.5;

void measureListing(const std::string& directory, int entryCount, int rounds) {
    bench::fillListingDirectory(directory, entryCount);
    DosClearDrives();
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    const bench::ReadTimes times =
        bench::timeBesideTool({"find", directory, "-maxdepth", "1", "-printf", "%s %T@\n"}, rounds,
                              [entryCount] { bench::listThroughDos(entryCount); });
    bench::runTool({"rm", "-rf", directory});

    std::printf("Listing %s entries, median of %d rounds\n", bench::countText(entryCount).c_str(),
                rounds);
    std::string work = "find first/next of " + bench::countText(entryCount);
    bench::report((work + ", read afresh").c_str(), times.afresh, times.tool, "find", target);
    bench::report((work + ", names cached").c_str(), times.cached, times.tool, "find", target);
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("dos_listing_bench", [](const std::string& root) {
        measureListing(root + "/ten-thousand", 10000, 21);
        measureListing(root + "/hundred-thousand", 100000, 11);
    });
}

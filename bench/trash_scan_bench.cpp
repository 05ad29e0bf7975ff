// The cost of the trash to a listing: refreshList of a directory of 10,000 files while the
// trash holds 1,000 paths, beside the same refresh while the trash is empty, run in turns.
// Every entry found asks whether the trash holds it; the answer must not cost a walk of the
// trash's table. Target: 1.2 or less.
//
// The trashed paths lie in a sibling directory, so both refreshes list the same 10,000
// entries and differ only in the trash's answers. The two trash windows take turns as the
// trash; the index of paths is brought in step with each before its listings are timed, since
// the program, with its one trash window, never builds it again for a listing.
#include "fileops/trashed_paths.h"
#include "listing_directory.h"
#include "program_setup.h"
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr double target = 1.2;

void measure(const std::string& root) {
    const int listedFiles = bench::sized(10000, 500);
    const int trashedFiles = bench::sized(1000, 50);
    bench::fillListingDirectory(root + "/listed", listedFiles);
    bench::fillListingDirectory(root + "/trashed", trashedFiles);
    DosMapDrive('X', (root + "/listed").c_str(), DRIVE_FIXED);
    DosMapDrive('Y', (root + "/trashed").c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    bench::makeFrame();
    HWND window = bench::makeDirectoryWindow();
    HWND emptyTrash = bench::makeTrashWindow();
    HWND fullTrash = bench::makeTrashHolding("Y:\\", trashedFiles);

    // A listing's seconds with that trash, afresh or from the layer's cached names.
    auto listWith = [&](HWND trash, bool afresh) {
        hwndTrash = trash;
        isInTrash(trash, "X:\\"); // brings the index in step
        return bench::secondsOf([&] {
            if (afresh) DosDropCaches();
            bench::listOnce(window, "X:\\", listedFiles);
        });
    };
    std::string work = "trash of " + bench::countText(trashedFiles);
    bench::PairedFigure afresh =
        bench::secondsFigure(work + ", read afresh", "empty trash", target);
    bench::PairedFigure cached =
        bench::secondsFigure(work + ", names cached", "empty trash", target);
    listWith(fullTrash, false);
    bench::runRounds(bench::roundsBetween(15, 41), {&afresh, &cached}, [&](int round) {
        double fullAfresh = 0, fullCached = 0, emptyAfresh = 0, emptyCached = 0;
        bench::inTurns(
            round,
            [&] {
                fullAfresh = listWith(fullTrash, true);
                fullCached = listWith(fullTrash, false);
            },
            [&] {
                emptyAfresh = listWith(emptyTrash, true);
                emptyCached = listWith(emptyTrash, false);
            });
        afresh.add(fullAfresh, emptyAfresh);
        cached.add(fullCached, emptyCached);
    });
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("trash_scan_bench", [](const std::string& root) {
        DosClearDrives();
        bench::useListingSettings();
        measure(root);
    });
}

// The cost of the trash to a listing: refreshList of a directory of 10,000 files while the
// trash holds 1,000 paths, beside the same refresh while the trash is empty, run in turns.
// Every entry found asks whether the trash holds it; the answer must not cost a walk of the
// trash's table. Target: 1.2 or less.
//
// The trashed paths lie in a sibling directory, so both refreshes list the same 10,000
// entries and differ only in the trash's answers. The two trash windows take turns as the
// trash, so each round with the full trash also pays for building its index of paths again,
// which the program, with its one trash window, never does.
#include "dragdrop/trash_drop.h"
#include "listing_directory.h"
#include "program_setup.h"
#include "side_by_side.h"
#include "trash/trash_list.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr int listedFiles = 10000;
constexpr int trashedFiles = 1000;
constexpr int rounds = 25;

HWND makeTrashWindow() {
    return bench::makeListWindow("TraloRmClass", bench::TRASH_LIST_STYLE, TRASH_NAME_POOL_SIZE);
}

// A trash holding every file of the directory on Y:, dropped from its window.
HWND makeFullTrash() {
    HWND trash = makeTrashWindow();
    HWND trashed = bench::makeDirectoryWindow();
    bench::listOnce(trashed, "Y:\\", trashedFiles);
    SendMessage(listBoxOf(trashed), LB_SETSEL, TRUE, -1);
    if (dropSelectionOnTrash(listBoxOf(trashed), trash) != 0 ||
        bench::listedCount(trash) != trashedFiles) {
        throw std::runtime_error("the drop on the trash failed");
    }
    return trash;
}

void measure(const std::string& root) {
    bench::fillListingDirectory(root + "/listed", listedFiles);
    bench::fillListingDirectory(root + "/trashed", trashedFiles);
    DosMapDrive('X', (root + "/listed").c_str(), DRIVE_FIXED);
    DosMapDrive('Y', (root + "/trashed").c_str(), DRIVE_FIXED);
    bench::letDirectorySettle();

    bench::makeFrame();
    HWND window = bench::makeDirectoryWindow();
    HWND emptyTrash = makeTrashWindow();
    HWND fullTrash = makeFullTrash();

    auto listWith = [&](HWND trash, bool afresh) {
        hwndTrash = trash;
        if (afresh) DosDropCaches();
        bench::listOnce(window, "X:\\", listedFiles);
    };
    std::vector<double> emptyAfresh, fullAfresh, emptyCached, fullCached;
    listWith(fullTrash, false);
    for (int round = 0; round < rounds; ++round) {
        emptyAfresh.push_back(bench::secondsOf([&] { listWith(emptyTrash, true); }));
        fullAfresh.push_back(bench::secondsOf([&] { listWith(fullTrash, true); }));
        emptyCached.push_back(bench::secondsOf([&] { listWith(emptyTrash, false); }));
        fullCached.push_back(bench::secondsOf([&] { listWith(fullTrash, false); }));
    }
    std::printf("refreshList of %d files, %d paths in the trash, median of %d rounds\n",
                listedFiles, trashedFiles, rounds);
    bench::report("trash of 1,000, directory read afresh", bench::median(fullAfresh),
                  bench::median(emptyAfresh), "empty trash", 1.2);
    bench::report("trash of 1,000, names cached", bench::median(fullCached),
                  bench::median(emptyCached), "empty trash", 1.2);
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("trash_scan_bench", [](const std::string& root) {
        DosClearDrives();
        bench::useListingSettings();
        measure(root);
    });
}

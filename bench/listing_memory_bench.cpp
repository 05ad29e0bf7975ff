// The memory a directory window's listing takes: the peak resident size that the first
// refreshList of a directory of 60,000 files (near the 65,535 items a list box holds) adds to
// its process, beside what `find DIR -maxdepth 1 -printf '%f\n'` adds to its own for the same
// directory (target: 1.5 times find's or less), and beside the names themselves (their lengths
// plus one), a note to watch.
//
// Each listing runs in a child process of its own, started before any window exists, so it
// meets a heap as a new window of the program does; the child reads its VmHWM before and
// after. find's figure is its own peak (VmHWM, read as it exits) on the directory less its
// peak on an empty one: what the listing costs it, without the binary and the C library it
// starts with. A note tells what the DOS layer's find first/next of the directory alone adds,
// in a child without a window: the share of the layer's cache.
#include "listing_directory.h"
#include "program_setup.h"
#include "side_by_side.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

double mibOf(double kib) {
    return kib / 1024;
}

// What `work` adds to the peak resident size of a child process that has run `prepare`, in
// KiB.
double peakAddedInChild(const std::function<void()>& prepare, const std::function<void()>& work) {
    return bench::answerOfChild<double>([&] {
        prepare();
        double before = bench::peakResidentKiB("/proc/self/status");
        work();
        return bench::peakResidentKiB("/proc/self/status") - before;
    });
}

double findPeakKiB(const std::string& directory) {
    return bench::peakResidentOfTool({"find", directory, "-maxdepth", "1", "-printf", "%f\n"});
}

void measure(const std::string& root) {
    const int listedFiles = bench::sized(60000, 1000);
    std::string directory = root + "/listed", empty = root + "/empty";
    bench::fillListingDirectory(directory, listedFiles);
    bench::fillListingDirectory(empty, 0);
    bench::letDirectorySettle();

    auto mapDrive = [&] {
        DosClearDrives();
        DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    };
    HWND window = 0;
    auto openWindow = [&] {
        mapDrive();
        bench::useListingSettings();
        bench::makeFrame();
        window = bench::makeDirectoryWindow();
    };
    std::string work = "refreshList of " + bench::countText(listedFiles);
    bench::PairedFigure peak(work + ", peak memory", "find", "MiB", 1.5);
    std::vector<double> dosLayer;
    bench::runRounds(bench::roundsBetween(5, 11), {&peak}, [&](int round) {
        double traloKib = 0, findKib = 0;
        bench::inTurns(
            round,
            [&] {
                traloKib = peakAddedInChild(openWindow,
                                            [&] { bench::listOnce(window, "X:\\", listedFiles); });
            },
            [&] { findKib = findPeakKiB(directory) - findPeakKiB(empty); });
        peak.add(mibOf(traloKib), mibOf(findKib));
        dosLayer.push_back(peakAddedInChild(mapDrive, [&] { bench::listThroughDos(listedFiles); }));
    });
    const double namesMib = static_cast<double>(bench::listingNameBytes(listedFiles)) / 1024 / 1024;
    std::printf("%s: the DOS layer's find first/next alone adds %.2f MiB (median of %zu)\n",
                work.c_str(), mibOf(bench::median(dosLayer)), dosLayer.size());
    // No standard tool keeps a listing to set beside this one: a figure to watch, no target.
    std::printf("%s: the peak is %.1f times the %.2f MiB of the names\n", work.c_str(),
                peak.traloMedian() / namesMib, namesMib);
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("listing_memory_bench", measure);
}

// Opening a window on a large directory: in the program started on the headless screen (its
// trash holding 100 paths), a directory window opened on 100,000 and on 1,000,000 empty files
// until it is listed (read afresh, sorted by name, measured) and painted, beside
// `ls -l DIR` writing to /dev/null (it sorts by name; this coreutils has no --sort=name).
// Both the time and the peak resident size the work adds: for each side, its figure on the
// directory less its figure on an empty one. Targets: 1.0 in time and in memory. Each opening runs
// in a child process of its own, so that it meets a heap and caches as a user's first visit does.
//
// A third of the names are long and listed under aliases, the rest are 8.3 names. A note
// gives the cost per entry at 10,000, 100,000 and 1,000,000 entries, for both sides, so that a
// reader sees it stay flat, and splits Tralo's bytes an entry into those of the host names and
// the rest, which all the layers together keep within 48 bytes.
#include "listing_directory.h"
#include "side_by_side.h"

#include "base/app_windows.h"
#include "dirwin/directory_window.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/list_box_proc.h"
#include "dragdrop/trash_drop.h"
#include "shell/startup.h"

#include <platform/controls.h>
#include <platform/display_testing.h>
#include <platform/program.h>
#include <platform/user_testing.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kSettings = "[Tralo]\r\nView=Name Date Size\r\nSort=Name\r\n";

struct Figures {
    double seconds;
    double mib; // peak resident size added
};

// Empty files named as the listing benchmarks' are, unique up to ten million. Answers what
// their names take as C strings: their lengths plus one each.
std::uint64_t fillDirectory(const std::string& directory, int count) {
    if (::mkdir(directory.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + directory);
    int parent = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char name[40];
    std::uint64_t nameBytes = 0;
    for (int i = 0; i < count; ++i) {
        int length = std::snprintf(name, sizeof name,
                                   i % 3 == 0 ? "Long file name %07d.text" : "F%07d.TXT", i);
        int file = ::openat(parent, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (file < 0) throw std::runtime_error("cannot fill " + directory);
        ::close(file);
        nameBytes += static_cast<std::uint64_t>(length) + 1;
    }
    ::close(parent);
    return nameBytes;
}

// The program started without a window but the trash's, which then takes T:'s 100 files.
void startProgramWithTrash() {
    display::useHeadless(1024, 768);
    setModalResponder([](const ModalBox&) { ::_exit(2); }); // no box may open
    instanceHandle = 1;
    listBoxProcInstance = MakeProcInstance(LISTBOXPROC, 1);
    if (!registerWindowClasses(1) || !startInstance(1, "", SW_SHOWNORMAL)) ::_exit(3);
    openDirWindow("T:\\");
    runUntilIdle();
    SendMessage(hwndActiveList, LB_SETSEL, TRUE, -1);
    if (dropSelectionOnTrash(hwndActiveList, hwndTrash) != 0) ::_exit(4);
    SendMessage(hwndMDIClient, WM_MDIDESTROY, hwndActive, 0);
    runUntilIdle();
}

// A window opened on X:\ in a child process that started the program first.
Figures openWindowInChild(const std::string& windows) {
    return bench::answerOfChild<Figures>([&] {
        ::setenv("TRALO_WINDIR", windows.c_str(), 1);
        startProgramWithTrash();
        double before = bench::peakResidentKiB("/proc/self/status");
        Figures figures{};
        figures.seconds = bench::secondsOf([] {
            openDirWindow("X:\\");
            runUntilIdle();
        });
        figures.mib = (bench::peakResidentKiB("/proc/self/status") - before) / 1024;
        return figures;
    });
}

// A window opened on `directory`, its peak memory less that of a window opened on an empty
// one, as ls's figure is: what the listing costs, without the window's own.
Figures openInChild(const std::string& windows, const std::string& directory,
                    const std::string& empty) {
    DosMapDrive('X', empty.c_str(), DRIVE_FIXED);
    const double emptyWindowMib = openWindowInChild(windows).mib;
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    Figures figures = openWindowInChild(windows);
    figures.mib -= emptyWindowMib;
    return figures;
}

Figures listInLs(const std::string& directory, const std::string& empty) {
    bench::ToolRun ls{{"ls", "-l", directory}, {"ls", "-l", empty}, {}};
    double mib =
        (bench::peakResidentOfTool(ls.command) - bench::peakResidentOfTool(ls.emptyCommand)) / 1024;
    return {bench::toolSeconds(ls), mib};
}

void measure(const std::string& root) {
    std::string empty = root + "/empty", windows = root + "/windows", trashed = root + "/trashed";
    fillDirectory(empty, 0);
    ::mkdir(windows.c_str(), 0755);
    // Sorted by name, with the size and date columns, as ls -l shows them.
    bench::writeFile(windows + "/zqwin.ini", kSettings, std::strlen(kSettings));
    bench::fillListingDirectory(trashed, 100);
    DosMapDrive('T', trashed.c_str(), DRIVE_FIXED);
    std::vector<std::string> growth;
    for (int size :
         {bench::sized(10000, 1000), bench::sized(100000, 2000), bench::sized(1000000, 5000)}) {
        std::string directory = root + "/d" + std::to_string(size);
        const std::uint64_t nameBytes = fillDirectory(directory, size);
        bench::letDirectorySettle();
        std::string work = "open a window on " + bench::countText(size) + " entries";
        bench::PairedFigure time = bench::secondsFigure(work + ", time", "ls -l", 1.0);
        bench::PairedFigure memory(work + ", peak memory", "ls -l", "MiB", 1.0);
        bench::runRounds(bench::roundsBetween(3, size >= 1000000 ? 5 : 9), {&time, &memory},
                         [&](int round) {
                             Figures tralo{}, ls{};
                             bench::inTurns(
                                 round, [&] { tralo = openInChild(windows, directory, empty); },
                                 [&] { ls = listInLs(directory, empty); });
                             time.add(tralo.seconds, ls.seconds);
                             memory.add(tralo.mib, ls.mib);
                         });
        const double bytesAnEntry = memory.traloMedian() * 1048576 / size;
        char line[200];
        std::snprintf(
            line, sizeof line,
            "%9s entries: %6.2f us and %5.0f bytes an entry (names %4.1f, the rest %4.1f); "
            "ls -l %6.2f us and %5.0f",
            bench::countText(size).c_str(), time.traloMedian() / size * 1e6, bytesAnEntry,
            static_cast<double>(nameBytes) / size,
            bytesAnEntry - static_cast<double>(nameBytes) / size, time.toolMedian() / size * 1e6,
            memory.toolMedian() * 1048576 / size);
        growth.emplace_back(line);
        bench::runTool({"rm", "-rf", directory});
    }
    std::printf("The cost per entry of opening a window, beside ls -l's, as the directory grows "
                "(of Tralo's bytes, those of the names and the rest, at most 48 bytes):\n");
    for (const std::string& line : growth)
        std::printf("%s\n", line.c_str());
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("large_directory_bench", measure);
}

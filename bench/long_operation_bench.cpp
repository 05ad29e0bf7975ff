// What watching a long operation costs, and the walk before a drop, with the program's trash
// window holding 100 paths:
//
// - transferEntry (copy) of a tree of 50,000 files in 500 directories and of a 1 GiB file,
//   watched as a drop watches it (the progress window showing from the half second on, the
//   messages let through), beside the same copy unwatched. Target: 1.02 or less. A copy that
//   takes longer than twice the window's half second must have shown it; one done sooner (the
//   host's copy of the large file on a fast disk) is noted as never watched.
// - The walk before a drop (countTree over the same tree) beside `du -sb --apparent-size`.
//   Target: 1.1 or less.
//
// Each side's timed copy starts after a sync, so that neither pays for the other's write-back.
#include "file_copy.h"
#include "program_setup.h"
#include "side_by_side.h"
#include "trees.h"

#include "base/app_windows.h"
#include "base/operation_progress.h"
#include "dirwin/tree_size.h"
#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/user.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double watchTarget = 1.02;
constexpr double walkTarget = 1.1;
constexpr double windowDelaySeconds = 0.5; // the progress window shows after it

// The copy as a drop under Confirm Deletions? None makes it; watched, inside a long operation
// with the walk's totals.
double secondsOfCopy(LPCSTR source, LPCSTR destination, const OperationPlan* watchedWith) {
    ::sync();
    return bench::secondsOf([&] {
        OperationQuestions questions{TransferMode::Copy, ConfirmPolicy::None, true};
        if (watchedWith != nullptr) beginLongOperation(OperationKind::Copy, *watchedWith);
        OpResult result = transferEntry(source, destination, &questions);
        if (watchedWith != nullptr) endLongOperation();
        if (result != OP_DONE) throw std::runtime_error("transferEntry failed");
    });
}

OperationPlan planOf(LPCSTR path) {
    TreeCensus census{};
    census.complete = true;
    DosFileStatus status{};
    if (!DosGetFileStatus(path, &status)) throw std::runtime_error("no source");
    if ((status.attrib & DOS_ATTR_DIRECTORY) == 0) return {1, status.size};
    countTree(path, &census, true);
    return {census.entries + 1, census.bytes};
}

// The copy of X:\name to X:\WATCHED and X:\PLAIN in turns, each removed after its round.
void measureWatching(const std::string& root, const std::string& name, const std::string& work,
                     bench::Rounds rounds) {
    const std::string source = "X:\\" + name;
    const OperationPlan plan = planOf(source.c_str());
    bench::PairedFigure figure = bench::secondsFigure(work, "unwatched", watchTarget);
    // The real clock, looked at as it is read: the window must have shown.
    bool shown = false;
    setOperationClock([&shown] {
        shown = shown || operationProgress.window != 0;
        return GetTickCount();
    });
    double longest = 0;
    bench::runRounds(rounds, {&figure}, [&](int round) {
        double watched = 0, plain = 0;
        bench::inTurns(
            round, [&] { watched = secondsOfCopy(source.c_str(), "X:\\WATCHED", &plan); },
            [&] { plain = secondsOfCopy(source.c_str(), "X:\\PLAIN", nullptr); });
        figure.add(watched, plain);
        longest = std::max(longest, watched);
        bench::runTool({"rm", "-rf", root + "/WATCHED", root + "/PLAIN"});
    });
    setOperationClock({});
    if (shown || bench::quickRun()) return;
    // The window waits half a second: a copy done sooner is rightly never watched.
    if (longest > 2 * windowDelaySeconds)
        throw std::runtime_error("the progress window never showed");
    std::printf("%s: every copy ended within the %.1f s before the progress window shows\n",
                work.c_str(), windowDelaySeconds);
}

void measureWalk(const std::string& root, const std::string& work) {
    const bench::ToolRun du = bench::duOf(root + "/SOURCE", root + "/EMPTY");
    bench::PairedFigure figure = bench::secondsFigure(work, "du -sb", walkTarget);
    bench::measurePaired(
        figure, bench::roundsBetween(7, 21),
        [] {
            return bench::secondsOf([] {
                if (planOf("X:\\SOURCE").entries == 0) throw std::runtime_error("nothing walked");
            });
        },
        [&] { return bench::toolSeconds(du); });
}

void measure(const std::string& scratch) {
    const std::string root = scratch + "/disk";
    if (::mkdir(root.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + root);
    ::mkdir((root + "/EMPTY").c_str(), 0755);
    const bench::TreeShape tree{bench::sized(20, 2), bench::sized(24, 4), bench::sized(100, 10),
                                bench::documentSize};
    bench::makeTree(root + "/SOURCE", tree);
    const std::size_t bytes = bench::copiedBytes();
    bench::makeCopySource(root + "/LARGE.BIN", bytes);
    DosClearDrives();
    DosMapDrive('X', root.c_str(), DRIVE_FIXED);
    bench::makeProgramWithTrash(scratch);
    instanceHandle = 1; // the progress window's template

    const std::string treeName = bench::treeText(tree);
    measureWalk(root, "the walk before a drop (countTree), " + treeName);
    measureWatching(root, "SOURCE", "transferEntry (copy) watched, " + treeName,
                    bench::roundsBetween(5, 9));
    measureWatching(root, "LARGE.BIN", "transferEntry (copy) watched, " + bench::bytesText(bytes),
                    bench::roundsBetween(5, 9));
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("long_operation_bench", measure);
}

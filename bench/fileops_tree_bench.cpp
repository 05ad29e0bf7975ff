// The file engine's work on trees beside the standard tools, run in turns, with the program's
// trash window holding 100 paths (each deletion tells it):
//
// - transferEntry in copy mode, confirmations off, of a directory of 10,000 empty files and of
//   a tree of 50,000 files in 500 directories, beside `cp -r --preserve=timestamps` (a copy
//   keeps the files' dates). Target: 1.1 or less.
// - deleteTree of the tree's copy beside `rm -rf`. Target: 1.1 or less.
// - transferEntry in move mode of the tree from the work disk to a drive on a tmpfs, beside
//   `mv` between the same two file systems. Target: 1.1 or less. Left out, with a note, where
//   no tmpfs can be mounted.
//
// Each side's timed work starts after a sync, so that neither pays for the other's write-back.
#include "program_setup.h"
#include "side_by_side.h"
#include "trees.h"

#include "fileops/deletion.h"
#include "fileops/transfer.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

namespace {

constexpr double target = 1.1;

// The work disk's directory of the benchmark, mapped as X:.
struct WorkDisk {
    std::string root;
    std::string path(const std::string& name) const { return root + "/" + name; }
};

void expectDone(OpResult result, const char* what) {
    if (result != OP_DONE) throw std::runtime_error(std::string(what) + " failed");
}

// A measure taken after a sync.
double afterSync(const std::function<double()>& measure) {
    ::sync();
    return measure();
}

// A transfer of the engine in that mode, with no questions asked, as a drop under
// Options > Confirm Deletions? None makes it.
OpResult transferWithoutQuestions(LPCSTR source, LPCSTR destination, TransferMode mode) {
    OperationQuestions questions{mode, ConfirmPolicy::None, true};
    return transferEntry(source, destination, &questions);
}

double secondsOfEngine(const std::function<OpResult()>& work, const char* what) {
    return afterSync([&] { return bench::secondsOf([&] { expectDone(work(), what); }); });
}

double secondsOfTool(const bench::ToolRun& run) {
    return afterSync([&] { return bench::toolSeconds(run); });
}

void removeTree(const std::string& path) {
    bench::runTool({"rm", "-rf", path});
}

// A tool's command for the work, and the same command on an empty directory, made before
// each empty run; `emptyTarget`, where that run leaves one, is removed first.
bench::ToolRun withEmptyDirectory(std::vector<std::string> command,
                                  std::vector<std::string> emptyCommand,
                                  const std::string& emptyDirectory,
                                  const std::string& emptyTarget = "") {
    return {std::move(command), std::move(emptyCommand), [emptyDirectory, emptyTarget] {
                if (!emptyTarget.empty()) ::rmdir(emptyTarget.c_str());
                ::mkdir(emptyDirectory.c_str(), 0755);
            }};
}

// The copy of a tree from X:\SOURCE to X:\TCOPY beside cp's to CPCOPY; with `deletion`, the
// copies' deletions too, deleteTree's beside rm's. Otherwise the copies are removed untimed.
void measureCopy(const WorkDisk& disk, const std::string& source, const std::string& work,
                 bench::PairedFigure* deletion, bench::Rounds rounds) {
    const std::string traloSource = "X:\\" + source;
    const std::string traloCopy = disk.path("TCOPY"), toolCopy = disk.path("CPCOPY");
    const std::string empty = disk.path("EMPTY"), emptyCopy = disk.path("EMPTYCP");
    const std::string emptyGone = disk.path("EMPTYRM");
    const bench::ToolRun cp = withEmptyDirectory(
        {"cp", "-r", "--preserve=timestamps", disk.path(source), toolCopy},
        {"cp", "-r", "--preserve=timestamps", empty, emptyCopy}, empty, emptyCopy);
    const bench::ToolRun rm =
        withEmptyDirectory({"rm", "-rf", toolCopy}, {"rm", "-rf", emptyGone}, emptyGone);

    bench::PairedFigure copy = bench::secondsFigure(work, "cp -r", target);
    std::vector<bench::PairedFigure*> figures{&copy};
    if (deletion != nullptr) figures.push_back(deletion);
    bench::runRounds(rounds, figures, [&](int round) {
        double traloSeconds = 0, toolSeconds = 0;
        bench::inTurns(
            round,
            [&] {
                traloSeconds = secondsOfEngine(
                    [&] {
                        return transferWithoutQuestions(traloSource.c_str(), "X:\\TCOPY",
                                                        TransferMode::Copy);
                    },
                    "transferEntry");
            },
            [&] { toolSeconds = secondsOfTool(cp); });
        copy.add(traloSeconds, toolSeconds);
        if (deletion == nullptr) {
            removeTree(traloCopy);
            removeTree(toolCopy);
            return;
        }
        bench::inTurns(
            round,
            [&] {
                traloSeconds =
                    secondsOfEngine([] { return deleteTree("X:\\TCOPY"); }, "deleteTree");
            },
            [&] { toolSeconds = secondsOfTool(rm); });
        deletion->add(traloSeconds, toolSeconds);
    });
}

// The move of a tree from the work disk (a copy of X:\SOURCE made afresh each round, untimed)
// to the tmpfs mapped as Y:, beside mv's of another such copy.
void measureMove(const WorkDisk& disk, const bench::ScratchTmpfs& tmpfs, const std::string& work,
                 bench::Rounds rounds) {
    const std::string traloSource = disk.path("MOVET"), toolSource = disk.path("MOVEC");
    const std::string toolTarget = tmpfs.path() + "/MOVEC";
    const std::string empty = disk.path("EMPTYMV"), emptyTarget = tmpfs.path() + "/EMPTYMV";
    const bench::ToolRun mv = withEmptyDirectory({"mv", toolSource, toolTarget},
                                                 {"mv", empty, emptyTarget}, empty, emptyTarget);
    DosMapDrive('Y', tmpfs.path().c_str(), DRIVE_FIXED);

    bench::PairedFigure move = bench::secondsFigure(work, "mv", target);
    bench::runRounds(rounds, {&move}, [&](int round) {
        for (const std::string& copy : {traloSource, toolSource})
            bench::runTool({"cp", "-r", "--preserve=timestamps", disk.path("SOURCE"), copy});
        double traloSeconds = 0, toolSeconds = 0;
        bench::inTurns(
            round,
            [&] {
                traloSeconds = secondsOfEngine(
                    [] {
                        return transferWithoutQuestions("X:\\MOVET", "Y:\\MOVET",
                                                        TransferMode::Move);
                    },
                    "transferEntry");
            },
            [&] { toolSeconds = secondsOfTool(mv); });
        move.add(traloSeconds, toolSeconds);
        removeTree(tmpfs.path() + "/MOVET");
        removeTree(toolTarget);
    });
}

void measure(const std::string& scratch) {
    const WorkDisk disk{scratch + "/disk"};
    if (::mkdir(disk.root.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + disk.root);
    bench::makeTree(disk.path("EMPTIES"), {1, 0, bench::sized(10000, 100), bench::noBytes});
    const bench::TreeShape tree{bench::sized(20, 2), bench::sized(24, 4), bench::sized(100, 10),
                                bench::documentSize};
    bench::makeTree(disk.path("SOURCE"), tree);
    DosClearDrives();
    DosMapDrive('X', disk.root.c_str(), DRIVE_FIXED);
    bench::makeProgramWithTrash(scratch);

    const std::string empties = bench::countText(bench::sized(10000, 100)) + " empty files";
    measureCopy(disk, "EMPTIES", "transferEntry (copy), " + empties, nullptr,
                bench::roundsBetween(7, 21));
    const std::string treeName = bench::treeText(tree);
    bench::PairedFigure deletion =
        bench::secondsFigure("deleteTree, " + treeName, "rm -rf", target);
    measureCopy(disk, "SOURCE", "transferEntry (copy), " + treeName, &deletion,
                bench::roundsBetween(5, 7));

    const std::string moveName = "transferEntry (move) to tmpfs, " + treeName;
    bench::ScratchTmpfs tmpfs(scratch + "/tmpfs", "2g");
    if (tmpfs.mounted()) {
        measureMove(disk, tmpfs, moveName, bench::roundsBetween(4, 6));
    } else {
        bench::reportSkipped(moveName, tmpfs.why());
    }
}

} // namespace

int main() {
    return bench::measureInScratchDirectory("fileops_tree_bench", measure);
}

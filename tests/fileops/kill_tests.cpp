// A move of a tree to another drive, killed at random moments: whenever it dies, every file
// is still whole at its source or at its destination, and every file under its own name at
// the destination is whole: a copy under way has no name yet, or where the host's file system
// offers no unnamed files, a temporary one.
#include "fileops/fileops_fixture.h"

#include "fileops/transfer.h"

#include <signal.h>

#include <dirent.h>
#include <fcntl.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

// Runs killed before their end; a run that ends first does not count, and gives way to another.
constexpr int killedRuns = 24;
constexpr int mostRuns = 3 * killedRuns;

// Relative host paths of the tree and what each file holds; directories hold "/".
using TreePlan = std::map<std::string, std::string>;

// Five directories, one of them empty and two nested, with files from empty to larger than
// the file handles' own buffer.
TreePlan planTree() {
    TreePlan plan;
    const std::size_t sizes[] = {0, 1, 4'095, 32'767, 32'768, 100'000, 300'000, 700'000};
    const char* filled[] = {"ONE", "TWO", "TWO/DEEP", "TWO/DEEP/DEEPER"};
    for (const char* directory : filled)
        plan[directory] = "/";
    plan["EMPTY"] = "/";
    unsigned seed = 0;
    for (const char* directory : filled) {
        for (int i = 0; i < 20; ++i) {
            std::size_t size = sizes[(seed * 5 + i) % std::size(sizes)];
            plan[std::string(directory) + "/F" + std::to_string(i) + ".BIN"] =
                patterned(size, ++seed);
        }
    }
    return plan;
}

void buildTree(const std::string& root, const TreePlan& plan) {
    makeHostDirectory(root);
    for (const auto& [path, contents] : plan) {
        if (contents == "/") {
            makeHostDirectory(root + "/" + path);
        } else {
            writeHostFile(root + "/" + path, contents);
        }
    }
}

bool holds(const std::string& path, const std::string& contents) {
    if (contents == "/") {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    return hostExists(path) && readHostFile(path) == contents;
}

class KilledMoveTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        c = mapDrive('C');
        d = mapDrive('D');
        plan = planTree();
    }

    // Whether the child ends before the moment, looking every 100 microseconds, so that the
    // time of a run that was not killed is its own.
    static bool endsBefore(pid_t child, std::chrono::steady_clock::time_point moment, int* status) {
        while (std::chrono::steady_clock::now() < moment) {
            if (::waitpid(child, status, WNOHANG) == child) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    // Starts the transfer in a child and kills it after the delay (none: lets it end), unless
    // it ended before. Answers what it returned when it ran to its end.
    std::optional<OpResult> runTransfer(TransferMode mode, std::chrono::microseconds killAfter) {
        removeHostTree(c + "/TREE");
        removeHostTree(d + "/TREE");
        buildTree(c + "/TREE", plan);
        DosDropCaches();
        auto start = std::chrono::steady_clock::now();
        pid_t child = ::fork();
        if (child == 0) {
            questions.mode = mode;
            questions.policy = ConfirmPolicy::None;
            ::_exit(transferEntry("C:\\TREE", "D:\\TREE", &questions));
        }
        EXPECT_GT(child, 0);
        int status = 0;
        bool ended = killAfter.count() > 0 && endsBefore(child, start + killAfter, &status);
        if (killAfter.count() > 0 && !ended) ::kill(child, SIGKILL);
        if (!ended) {
            EXPECT_EQ(::waitpid(child, &status, 0), child);
        }
        lastRun = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        if (!WIFEXITED(status)) return std::nullopt;
        return static_cast<OpResult>(WEXITSTATUS(status));
    }

    // Every planned file and directory, whole at the source or at the destination.
    void expectNothingLost(const std::string& run) {
        for (const auto& [path, contents] : plan) {
            EXPECT_TRUE(holds(c + "/TREE/" + path, contents) ||
                        holds(d + "/TREE/" + path, contents))
                << path << " lost in " << run;
        }
    }

    // The destination holds nothing but whole planned entries: the copy that was under way left
    // nothing, or where the file system has no unnamed files, its one temporary file.
    void expectNoPartialCopy(const std::string& run) {
        int temporaries = 0;
        expectNoPartialCopyBelow("", temporaries, run);
        EXPECT_LE(temporaries, offersUnnamedFiles(d) ? 0 : 1) << run;
    }

    void expectNoPartialCopyBelow(const std::string& relative, int& temporaries,
                                  const std::string& run) {
        DIR* directory = ::opendir((d + "/TREE" + relative).c_str());
        if (directory == nullptr) return;
        while (const dirent* entry = ::readdir(directory)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string path = relative + "/" + name;
            auto planned = plan.find(path.substr(1));
            if (isTemporaryName(name)) {
                ++temporaries;
            } else if (planned == plan.end()) {
                ADD_FAILURE() << path << " was never planned, in " << run;
            } else if (planned->second == "/") {
                expectNoPartialCopyBelow(path, temporaries, run);
            } else {
                EXPECT_TRUE(holds(d + "/TREE" + path, planned->second))
                    << path << " is partial in " << run;
            }
        }
        ::closedir(directory);
    }

    // ~TRxxxxx.TMP: a copy under way where the file system has no unnamed files.
    static bool isTemporaryName(const std::string& name) {
        return name.size() == 12 && name.starts_with("~TR") && name.ends_with(".TMP");
    }

    bool sourceWhole() const {
        for (const auto& [path, contents] : plan) {
            if (!holds(c + "/TREE/" + path, contents)) return false;
        }
        return true;
    }

    std::string c;
    std::string d;
    TreePlan plan;
    std::chrono::microseconds lastRun{};
};

TEST_F(KilledMoveTest, EveryFileSurvivesWholeAtItsSourceOrItsDestination) {
    // How long the copy takes, and the whole move with the deletion of the source after it.
    ASSERT_EQ(runTransfer(TransferMode::Copy, std::chrono::microseconds(0)), OP_DONE);
    long copying = lastRun.count();
    ASSERT_EQ(runTransfer(TransferMode::Move, std::chrono::microseconds(0)), OP_DONE);
    long moving = std::max(lastRun.count(), copying + 1);
    for (const auto& [path, contents] : plan)
        ASSERT_TRUE(holds(d + "/TREE/" + path, contents)) << path;
    EXPECT_FALSE(hostExists(c + "/TREE"));

    // Half the moments fall in the copy, half in the deletion of the source. A run that ends
    // before its moment shows the move quicker than measured: the moments close in on it.
    double copyShare = static_cast<double>(copying) / static_cast<double>(moving);
    long shortest = moving;
    std::mt19937 random(20240608);
    std::uniform_real_distribution<double> inCopy(0, copyShare);
    std::uniform_real_distribution<double> inDeletion(copyShare, 1);
    int killedCopying = 0;
    int killedDeleting = 0;
    for (int run = 0; killedCopying + killedDeleting < killedRuns && run < mostRuns; ++run) {
        double share = run % 2 == 0 ? inCopy(random) : inDeletion(random);
        long moment = std::max(1L, static_cast<long>(share * static_cast<double>(shortest)));
        std::optional<OpResult> ended =
            runTransfer(TransferMode::Move, std::chrono::microseconds(moment));
        if (ended) {
            EXPECT_EQ(*ended, OP_DONE) << "run " << run;
            shortest = std::min(shortest, lastRun.count());
        } else if (sourceWhole()) {
            ++killedCopying;
        } else {
            ++killedDeleting;
        }
        expectNothingLost("run " + std::to_string(run));
        expectNoPartialCopy("run " + std::to_string(run));
    }
    RecordProperty("killedCopying", killedCopying);
    RecordProperty("killedDeleting", killedDeleting);
    EXPECT_EQ(killedCopying + killedDeleting, killedRuns)
        << "too few runs were killed before their end";
}

} // namespace

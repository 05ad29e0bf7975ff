// The directories a walk keeps open: reused only while the host still shows them at their
// place, few, and all closed once Tralo is idle.
#include "common/dos_fixture.h"

#include "dos/open_directories.h"

#include <platform/file.h>

#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace dos_testing;
using dos::OpenDirectories;

namespace {

bool exists(const std::string& path) {
    DosFileStatus status{};
    return DosGetFileStatus(path.c_str(), &status);
}

// Waits, at most ten seconds, until the condition holds; whether it came to hold.
bool eventually(const std::function<bool()>& condition) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Each case changes the host below C:\<name> after a walk to C:\<name>\B\FILE kept B open.
struct OutsideChange {
    const char* name;
    void (*change)(const std::string& parent, const std::string& outside);
    bool fileStillThere; // whether C:\<name>\B\FILE names a file afterwards
};

const OutsideChange outsideChanges[] = {
    {"RENAMED",
     [](const std::string& parent, const std::string&) {
         ::rename((parent + "/B").c_str(), (parent + "/OLD").c_str());
         makeHostDirectory(parent + "/B");
     },
     false},
    {"LINKED",
     [](const std::string& parent, const std::string& outside) {
         // The same files, now reached through a link to a place outside the drive.
         ::rename((parent + "/B").c_str(), (outside + "/B").c_str());
         ::symlink((outside + "/B").c_str(), (parent + "/B").c_str());
     },
     false},
    {"MOVEDOUT",
     [](const std::string& parent, const std::string& outside) {
         ::rename((parent + "/B").c_str(), (outside + "/MOVED").c_str());
     },
     false},
    {"UPLINKED", // B itself stays as it was, below a directory moved out and linked
     [](const std::string& parent, const std::string& outside) {
         ::rename(parent.c_str(), (outside + "/UPLINKED").c_str());
         ::symlink((outside + "/UPLINKED").c_str(), parent.c_str());
     },
     false},
    {"TOUCHED", // a change beside B: B is still B
     [](const std::string& parent, const std::string&) { writeHostFile(parent + "/NEW", ""); },
     true},
};

// Run right after the tree was made, and again once the directories' times of change have
// settled, when a kept directory is checked by its own status alone.
class OutsideChanges : public DosFixture, public testing::WithParamInterface<bool> {};

TEST_P(OutsideChanges, AreSeenByTheNextWalk) {
    std::string c = mapDrive('C');
    std::string outside = scratch() + "/outside";
    makeHostDirectory(outside);
    for (std::string name : {"RENAMED", "LINKED", "MOVEDOUT", "UPLINKED", "TOUCHED", "MOUNTED"}) {
        makeHostDirectory(c + "/" + name);
        makeHostDirectory(c + "/" + name + "/B");
        writeHostFile(c + "/" + name + "/B/FILE", "x");
    }
    if (GetParam()) std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (const OutsideChange& change : outsideChanges) {
        std::string path = std::string("C:\\") + change.name + "\\B\\FILE";
        // Twice: from the second walk on, the layer keeps where the walk ended.
        ASSERT_TRUE(exists(path) && exists(path)) << path;
        change.change(c + "/" + change.name, outside);
        EXPECT_EQ(exists(path), change.fileStillThere) << path;
        EXPECT_EQ(DosDelete(path.c_str()) == 0, change.fileStillThere) << path;
    }
    EXPECT_TRUE(hostExists(outside + "/B/FILE"));
    EXPECT_TRUE(hostExists(outside + "/MOVED/FILE"));
    EXPECT_TRUE(hostExists(outside + "/UPLINKED/B/FILE"));
    EXPECT_EQ(OpenFile("C:\\LINKED\\B\\FILE", nullptr, OF_READ), HFILE_ERROR);

    // A mount over a kept directory changes nothing that its parent shows.
    ASSERT_TRUE(exists("C:\\MOUNTED\\B\\FILE"));
    std::optional<bool> covered = runWithTmpfsAt(c + "/MOUNTED/B", [] {
        return !exists("C:\\MOUNTED\\B\\FILE") && DosMakeDirectory("C:\\MOUNTED\\B\\NEW") == 0;
    });
    if (covered) {
        EXPECT_TRUE(*covered);
    }
    EXPECT_FALSE(hostExists(c + "/MOUNTED/B/NEW"));
}

INSTANTIATE_TEST_SUITE_P(Times, OutsideChanges, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Settled" : "Recent";
                         });

class OpenDirectoriesTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }

    std::string c;
};

TEST_F(OpenDirectoriesTest, ChangesThroughTheLayerDropWhatTheyMoveOrRemove) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/FILE", "x");
    ASSERT_TRUE(exists("C:\\DIR\\FILE"));
    ASSERT_EQ(DosRename("C:\\DIR", "C:\\MOVED"), 0);
    ASSERT_EQ(DosMakeDirectory("C:\\DIR"), 0);
    EXPECT_FALSE(exists("C:\\DIR\\FILE"));
    EXPECT_TRUE(exists("C:\\MOVED\\FILE"));

    ASSERT_EQ(DosDelete("C:\\MOVED\\FILE"), 0);
    ASSERT_EQ(DosRemoveDirectory("C:\\MOVED"), 0);
    makeHostDirectory(c + "/MOVED");
    writeHostFile(c + "/MOVED/OTHER", "y");
    EXPECT_FALSE(exists("C:\\MOVED\\FILE"));
    EXPECT_TRUE(exists("C:\\MOVED\\OTHER"));
}

TEST_F(OpenDirectoriesTest, ADirectoryRemovedAndMadeAgainTakesWhatIsMadeInIt) {
    makeHostDirectory(c + "/DIR");
    makeHostDirectory(c + "/DIR/SUB");
    // Twice: from the second walk on, the layer keeps where the walk ended.
    ASSERT_FALSE(exists("C:\\DIR\\SUB\\NEW") || exists("C:\\DIR\\SUB\\NEW"));
    ASSERT_EQ(::rmdir((c + "/DIR/SUB").c_str()), 0);
    makeHostDirectory(c + "/DIR/SUB");
    HFILE made = DosCreateNewFile("C:\\DIR\\SUB\\NEW");
    ASSERT_NE(made, HFILE_ERROR);
    EXPECT_EQ(_lclose(made), 0);
    EXPECT_TRUE(hostExists(c + "/DIR/SUB/NEW"));
}

TEST_F(OpenDirectoriesTest, AMoveAboveTheDrivesRootIsSeen) {
    std::string above = scratch() + "/above";
    makeHostDirectory(above);
    makeHostDirectory(above + "/root");
    mapDrive('E', above + "/root");
    makeHostDirectory(above + "/root/DIR");
    writeHostFile(above + "/root/DIR/FILE", "x");
    // Twice: from the second walk on, the layer keeps where the walk ended.
    ASSERT_TRUE(exists("E:\\DIR\\FILE") && exists("E:\\DIR\\FILE"));
    ASSERT_EQ(::rename(above.c_str(), (scratch() + "/moved").c_str()), 0);
    for (const std::string& made : {above, above + "/root", above + "/root/DIR"})
        makeHostDirectory(made);
    // Nothing watches the directories above the root: its host path is looked at again
    // after a while.
    std::this_thread::sleep_for(OpenDirectories::rootLookInterval * 2);
    EXPECT_FALSE(exists("E:\\DIR\\FILE"));
    EXPECT_TRUE(hostExists(scratch() + "/moved/root/DIR/FILE"));
}

TEST_F(OpenDirectoriesTest, FewAreKeptAndNoneOnceIdle) {
    constexpr std::size_t walked = OpenDirectories::capacity + 20;
    for (std::size_t i = 0; i < walked; ++i) {
        std::string name = std::string("D") + std::to_string(i);
        makeHostDirectory(c + "/" + name);
        writeHostFile(c + "/" + name + "/FILE", "");
        ASSERT_TRUE(exists("C:\\" + name + "\\FILE"));
    }
    int open = descriptorsBelow(c);
    EXPECT_GT(open, 0);
    EXPECT_LE(open, static_cast<int>(OpenDirectories::capacity));
    EXPECT_TRUE(eventually([&] { return descriptorsBelow(c) == 0; }));
    // Walks after the release open afresh.
    EXPECT_TRUE(exists("C:\\D0\\FILE"));
}

TEST_F(OpenDirectoriesTest, AnIdleTraloKeepsNoMediumFromBeingUnmounted) {
    makeHostDirectory(c + "/MEDIUM");
    std::optional<bool> unmounted = runWithTmpfsAt(c + "/MEDIUM", [&] {
        // The walk keeps the medium's directories open.
        if (DosMakeDirectory("C:\\MEDIUM\\DIR") != 0 ||
            DosMakeDirectory("C:\\MEDIUM\\DIR\\SUB") != 0) {
            return false;
        }
        return eventually([&] { return ::umount2((c + "/MEDIUM").c_str(), 0) == 0; });
    });
    if (!unmounted) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*unmounted);
}

} // namespace

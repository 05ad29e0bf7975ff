// How DOS paths reach host entries: never through a link, never above the drive's root,
// never longer than the program's buffers.
#include "common/dos_fixture.h"

#include <platform/file.h>

#include <unistd.h>

using namespace dos_testing;

namespace {

class PathWalk : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        c = mapDrive('C');
    }

    static bool exists(const std::string& path) {
        DosFileStatus status{};
        return DosGetFileStatus(path.c_str(), &status);
    }

    std::string c;
};

TEST_F(PathWalk, StatusOfRootsBareDrivesAndPatterns) {
    writeHostFile(c + "/FILE.TXT", "x");
    DosFileStatus status{};
    ASSERT_TRUE(DosGetFileStatus("C:\\", &status));
    EXPECT_EQ(status.attrib & DOS_ATTR_DIRECTORY, DOS_ATTR_DIRECTORY);
    EXPECT_FALSE(exists("C:"));
    EXPECT_FALSE(exists("C:\\*.*"));
    EXPECT_FALSE(exists("C:\\FILE.TX?"));
    EXPECT_TRUE(exists("C:\\FILE.TXT"));
    EXPECT_FALSE(exists("Q:\\"));
}

TEST_F(PathWalk, StatusKeepsTheFullTimeOfLastChange) {
    writeHostFile(c + "/FILE.TXT", "x");
    timespec times[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (c + "/FILE.TXT").c_str(), times, 0), 0);
    DosFileStatus status{};
    ASSERT_TRUE(DosGetFileStatus("C:\\FILE.TXT", &status));
    EXPECT_EQ(status.modified.seconds, 1700000000);
    EXPECT_EQ(status.modified.nanoseconds, 123456789);

    writeHostFile(c + "/COPY.TXT", "x");
    ASSERT_TRUE(DosSetFileTime("C:\\COPY.TXT", &status.modified));
    struct stat copied {};
    ASSERT_EQ(::stat((c + "/COPY.TXT").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);
    makeHostDirectory(c + "/DIR");
    EXPECT_FALSE(DosSetFileTime("C:\\DIR", &status.modified)); // not a directory's

    ASSERT_TRUE(DosSetDirectoryTime("C:\\DIR", &status.modified));
    ASSERT_EQ(::stat((c + "/DIR").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);
    EXPECT_FALSE(DosSetDirectoryTime("C:\\COPY.TXT", &status.modified)); // not a file's
    EXPECT_FALSE(DosSetDirectoryTime("C:\\", &status.modified));
}

TEST_F(PathWalk, DotsResolveWithinTheDrive) {
    makeHostDirectory(c + "/A");
    writeHostFile(c + "/A/FILE", "x");
    writeHostFile(scratch() + "/OUTSIDE", "x"); // beside the drive's directory
    EXPECT_TRUE(exists("C:\\A\\.\\FILE"));
    EXPECT_TRUE(exists("C:\\A\\..\\A\\FILE"));
    EXPECT_TRUE(exists("C:\\..\\..\\A\\FILE"));
    EXPECT_FALSE(exists("C:\\..\\OUTSIDE"));
    EXPECT_EQ(searchNames("C:\\..\\*.*"), (std::vector<std::string>{"A"}));
}

TEST_F(PathWalk, LinksAreNeverWalkedThrough) {
    makeHostDirectory(scratch() + "/elsewhere");
    writeHostFile(scratch() + "/elsewhere/SECRET", "outside the tree");
    ASSERT_EQ(::symlink((scratch() + "/elsewhere").c_str(), (c + "/OUT").c_str()), 0);
    ASSERT_EQ(::symlink("LOOP", (c + "/LOOP").c_str()), 0);
    makeHostDirectory(c + "/DIR");
    ASSERT_EQ(::symlink("..", (c + "/DIR/UP").c_str()), 0);

    EXPECT_FALSE(exists("C:\\OUT\\SECRET"));
    EXPECT_NE(DosFindFirst("C:\\OUT\\*.*", 0x17, std::make_unique<DosFindData>().get()), 0);
    EXPECT_FALSE(exists("C:\\LOOP\\X"));
    EXPECT_FALSE(exists("C:\\DIR\\UP\\DIR"));
    EXPECT_EQ(OpenFile("C:\\OUT\\SECRET", nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(OpenFile("C:\\OUT", nullptr, OF_READ), HFILE_ERROR);

    // A link is a file of its own: deleting it removes the link, not what it names.
    DosFileStatus status{};
    ASSERT_TRUE(DosGetFileStatus("C:\\OUT", &status));
    EXPECT_EQ(status.attrib & DOS_ATTR_DIRECTORY, 0);
    EXPECT_NE(DosRemoveDirectory("C:\\OUT"), 0);
    EXPECT_EQ(DosDelete("C:\\OUT"), 0);
    EXPECT_EQ(DosDelete("C:\\LOOP"), 0);
    EXPECT_FALSE(hostExists(c + "/OUT"));
    EXPECT_EQ(readHostFile(scratch() + "/elsewhere/SECRET"), "outside the tree");
}

TEST_F(PathWalk, PathsUpToTheLimitWork) {
    // 31 components of seven characters and one of six, with their backslashes: 257
    // characters, so a one-letter name below brings it to 259 and a two-letter one to 260.
    std::string dos = "C:";
    std::string host = c;
    for (int level = 0; level < 32; ++level) {
        std::string name = level < 31 ? "DIR" + std::to_string(1000 + level) : "LAST01";
        dos += "\\" + name;
        host += "/" + name;
        makeHostDirectory(host);
    }
    ASSERT_EQ(dos.size(), 257u);
    writeHostFile(host + "/A", "a");
    writeHostFile(host + "/AB", "ab");
    EXPECT_TRUE(exists(dos + "\\A"));
    EXPECT_FALSE(exists(dos + "\\AB"));
    EXPECT_EQ(sorted(searchNames(dos + "\\*")), (std::vector<std::string>{".", "..", "A", "AB"}));
    EXPECT_TRUE(searchNames(dos + "\\*.*").empty());
    EXPECT_NE(DosMakeDirectory((dos + "\\NEW").c_str()), 0);
    EXPECT_EQ(OpenFile((dos + "\\AB").c_str(), nullptr, OF_READ), HFILE_ERROR);
    std::string huge = "C:\\" + std::string(5000, 'A');
    EXPECT_FALSE(exists(huge));
    EXPECT_NE(DosMakeDirectory(huge.c_str()), 0);
}

} // namespace

namespace {

// A walk down a tree goes on from the directory above, which the walk before reached: what
// it finds stays what a walk from the root would find, when a directory on the way is moved
// or replaced outside between two walks.
TEST_F(PathWalk, AWalkDownATreeGoesOnFromAboveAndSeesMovesOnTheWay) {
    constexpr int levels = 40;
    std::string host = c;
    std::string dos = "C:";
    std::vector<std::string> hostLevels, dosLevels;
    for (int level = 0; level < levels; ++level) {
        host += "/A";
        dos += "\\A";
        makeHostDirectory(host);
        writeHostFile(host + "/F", "x");
        hostLevels.push_back(host);
        dosLevels.push_back(dos);
    }
    for (int level = 0; level + 1 < levels; ++level) {
        EXPECT_EQ(searchNames(dosLevels[level] + "\\*.*"),
                  (std::vector<std::string>{".", "..", "A", "F"}));
    }
    EXPECT_EQ(searchNames(dos + "\\*.*"), (std::vector<std::string>{".", "..", "F"}));

    // Level 20 moves aside and a new directory of its name, holding only G, takes its place.
    const std::string moved = hostLevels[19];
    ASSERT_EQ(::rename(moved.c_str(), (moved + "X").c_str()), 0);
    makeHostDirectory(moved);
    writeHostFile(moved + "/G", "x");
    EXPECT_EQ(searchNames(dosLevels[19] + "\\*.*"), (std::vector<std::string>{".", "..", "G"}));
    EXPECT_EQ(searchNames(dosLevels[20] + "\\*.*"), std::vector<std::string>{});
    EXPECT_FALSE(exists(dos + "\\F"));
    EXPECT_TRUE(exists(dosLevels[18] + "\\AX\\A\\F"));
}

} // namespace

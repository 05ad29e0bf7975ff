// Moving and copying files and trees: rename or copy, dates, overwrites, merges and every
// failure on the way.
#include "fileops/fileops_fixture.h"

#include "fileops/transfer.h"

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

class TransferTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        c = mapDrive('C');
        d = mapDrive('D');
    }

    // The test's own writes stand in for the host's, on a disk with room to spare, which takes
    // the host's copy away: the contents pass through the copy buffer.
    static void copyThroughTheBuffer() { InjectDiskFull(std::uint64_t{1} << 30); }

    static void expectSameTime(const struct stat& copy, const struct stat& original) {
        EXPECT_EQ(copy.st_mtim.tv_sec, original.st_mtim.tv_sec);
        EXPECT_EQ(copy.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
    }

    std::string c;
    std::string d;
};

TEST_F(TransferTest, MoveWithinADriveRenamesTheFile) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/DOCS");
    writeHostFile(c + "/A.TXT", "a");
    ::chmod((c + "/A.TXT").c_str(), 0444);
    setHostTime(c + "/A.TXT", 1'200'000'000, 1);
    struct stat before = hostStatus(c + "/A.TXT");

    EXPECT_EQ(transferEntry("C:\\A.TXT", "C:\\DOCS\\A.TXT", &questions), OP_DONE);

    struct stat after = hostStatus(c + "/DOCS/A.TXT");
    EXPECT_EQ(after.st_ino, before.st_ino); // no data was copied
    EXPECT_EQ(after.st_mode, before.st_mode);
    expectSameTime(after, before);
    EXPECT_FALSE(hostExists(c + "/A.TXT"));
}

TEST_F(TransferTest, MoveToAnotherDriveCopiesWithTheFullTimeAndDeletesTheSource) {
    questions.mode = TransferMode::Move;
    std::string contents = patterned(70'000);
    writeHostFile(c + "/A.TXT", contents);
    ::chmod((c + "/A.TXT").c_str(), 0644);
    setHostTime(c + "/A.TXT", 1'300'000'001, 987'654'321);
    struct stat before = hostStatus(c + "/A.TXT");

    EXPECT_EQ(transferEntry("C:\\A.TXT", "D:\\B.TXT", &questions), OP_DONE);

    EXPECT_EQ(readHostFile(d + "/B.TXT"), contents);
    expectSameTime(hostStatus(d + "/B.TXT"), before);
    EXPECT_FALSE(hostExists(c + "/A.TXT"));
    EXPECT_TRUE(seen.empty());
}

// The host copies in pieces of 4 MiB, up to the size the source had at its open: a file of two
// pieces and a part arrives whole, with its time.
TEST_F(TransferTest, AFileOfSeveralOfTheHostsPiecesArrivesWholeWithItsTime) {
    std::string contents = patterned((8 << 20) + 12'345, 4);
    writeHostFile(c + "/LARGE.BIN", contents);
    setHostTime(c + "/LARGE.BIN", 1'300'000'000, 5);

    EXPECT_EQ(transferEntry("C:\\LARGE.BIN", "D:\\LARGE.BIN", &questions), OP_DONE);

    std::string copy = readHostFile(d + "/LARGE.BIN");
    EXPECT_EQ(copy.size(), contents.size());
    EXPECT_TRUE(copy == contents);
    expectSameTime(hostStatus(d + "/LARGE.BIN"), hostStatus(c + "/LARGE.BIN"));
}

TEST_F(TransferTest, CopiesHiddenAndReadOnlyFilesInsideATreeAsOrdinaryOnes) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/RO.TXT", "read only");
    ::chmod((c + "/DIR/RO.TXT").c_str(), 0444);
    writeHostFile(c + "/DIR/.hidden", "hidden");
    std::vector<std::string> names = sorted(searchNames("C:\\DIR\\*.*"));
    ASSERT_EQ(names.size(), 4u);
    std::string alias = names[2] == "RO.TXT" ? names[3] : names[2]; // of ".hidden"

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_DONE);

    EXPECT_EQ(sorted(searchNames("D:\\DIR\\*.*")), names);
    EXPECT_EQ(readHostFile(d + "/DIR/" + alias), "hidden"); // no longer a hidden name
    EXPECT_EQ(readHostFile(d + "/DIR/RO.TXT"), "read only");
    EXPECT_NE(hostStatus(d + "/DIR/RO.TXT").st_mode & S_IWUSR, 0u);
    EXPECT_EQ(readHostFile(c + "/DIR/RO.TXT"), "read only"); // a copy keeps its source
}

TEST_F(TransferTest, MovingADirectoryWithinItsParentIsOneRename) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/OLD");
    writeHostFile(c + "/OLD/A.TXT", "a");
    ino_t directory = hostStatus(c + "/OLD").st_ino;

    EXPECT_EQ(transferEntry("C:\\OLD", "C:\\NEW", &questions), OP_DONE);

    EXPECT_EQ(hostStatus(c + "/NEW").st_ino, directory);
    EXPECT_EQ(readHostFile(c + "/NEW/A.TXT"), "a");
    EXPECT_FALSE(hostExists(c + "/OLD"));
}

// A new tree is made, every file is renamed into it, and the emptied source goes.
TEST_F(TransferTest, MovingADirectoryToAnotherParentOnTheDriveRenamesItsFiles) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/SRC");
    makeHostDirectory(c + "/SRC/SUB");
    makeHostDirectory(c + "/DEST");
    writeHostFile(c + "/SRC/A.TXT", "a");
    writeHostFile(c + "/SRC/SUB/B.TXT", "b");
    ino_t fileA = hostStatus(c + "/SRC/A.TXT").st_ino;
    ino_t fileB = hostStatus(c + "/SRC/SUB/B.TXT").st_ino;

    EXPECT_EQ(transferEntry("C:\\SRC", "C:\\DEST\\SRC", &questions), OP_DONE);

    EXPECT_EQ(hostStatus(c + "/DEST/SRC/A.TXT").st_ino, fileA);
    EXPECT_EQ(hostStatus(c + "/DEST/SRC/SUB/B.TXT").st_ino, fileB);
    EXPECT_FALSE(hostExists(c + "/SRC"));
}

TEST_F(TransferTest, MovingATreeToAnotherDriveCopiesItWithDatesThenDeletesIt) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/SRC");
    makeHostDirectory(c + "/SRC/SUB");
    writeHostFile(c + "/SRC/A.TXT", "a");
    writeHostFile(c + "/SRC/SUB/B.TXT", patterned(40'000));
    setHostTime(c + "/SRC/SUB/B.TXT", 1'400'000'000, 555'555'555);
    struct stat original = hostStatus(c + "/SRC/SUB/B.TXT");

    EXPECT_EQ(transferEntry("C:\\SRC", "D:\\SRC", &questions), OP_DONE);

    EXPECT_EQ(readHostFile(d + "/SRC/A.TXT"), "a");
    EXPECT_EQ(readHostFile(d + "/SRC/SUB/B.TXT"), patterned(40'000));
    expectSameTime(hostStatus(d + "/SRC/SUB/B.TXT"), original);
    EXPECT_FALSE(hostExists(c + "/SRC"));
}

// A tree copied, moved to another drive, moved to another parent on its drive (its files
// renamed out of the source directories) or built to replace a file in the way: every
// directory of the new tree has its source's time, as its files have.
TEST_F(TransferTest, ATreeTransferredKeepsItsDirectoriesTimes) {
    struct Case {
        const char* name;
        TransferMode mode;
        const char* destination;
        bool onOtherDrive;
        bool fileInTheWay;
    };
    const Case cases[] = {
        {"copy", TransferMode::Copy, "D:\\SRC", true, false},
        {"move to another drive", TransferMode::Move, "D:\\SRC", true, false},
        {"move to another parent", TransferMode::Move, "C:\\DEST\\SRC", false, false},
        {"replacing a file", TransferMode::Copy, "D:\\SRC", true, true},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.name);
        makeHostDirectory(c + "/SRC");
        makeHostDirectory(c + "/SRC/SUB");
        makeHostDirectory(c + "/DEST");
        writeHostFile(c + "/SRC/A.TXT", "a");
        writeHostFile(c + "/SRC/SUB/B.TXT", "b");
        if (given.fileInTheWay) writeHostFile(d + "/SRC", "in the way");
        setHostTime(c + "/SRC/SUB", 1'200'000'000, 111'111'111);
        setHostTime(c + "/SRC", 1'100'000'000, 222'222'222);
        struct stat top = hostStatus(c + "/SRC");
        struct stat sub = hostStatus(c + "/SRC/SUB");
        questions.mode = given.mode;

        EXPECT_EQ(transferEntry("C:\\SRC", given.destination, &questions), OP_DONE);

        std::string made = given.onOtherDrive ? d + "/SRC" : c + "/DEST/SRC";
        EXPECT_EQ(readHostFile(made + "/SUB/B.TXT"), "b");
        expectSameTime(hostStatus(made), top);
        expectSameTime(hostStatus(made + "/SUB"), sub);
        for (const std::string& tree : {c + "/SRC", c + "/DEST", d + "/SRC"})
            std::filesystem::remove_all(tree);
    }
}

TEST_F(TransferTest, ADeclinedOverwriteLeavesTheExistingFileUntouched) {
    writeHostFile(c + "/A.TXT", "new contents");
    writeHostFile(d + "/A.TXT", "old");
    setHostTime(d + "/A.TXT", 1'000'000'000, 42);
    struct stat before = hostStatus(d + "/A.TXT");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::No});

    EXPECT_EQ(transferEntry("C:\\A.TXT", "D:\\A.TXT", &questions), OP_DECLINED);

    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("D:\\A.TXT")});
    EXPECT_EQ(readHostFile(d + "/A.TXT"), "old");
    struct stat after = hostStatus(d + "/A.TXT");
    EXPECT_EQ(after.st_ino, before.st_ino);
    expectSameTime(after, before);
}

TEST_F(TransferTest, AnOverwriteAnsweredCancelStopsAndKeepsBoth) {
    questions.mode = TransferMode::Move;
    writeHostFile(c + "/A.TXT", "new");
    writeHostFile(d + "/A.TXT", "old");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::Cancel});
    EXPECT_EQ(transferEntry("C:\\A.TXT", "D:\\A.TXT", &questions), OP_CANCELLED);
    EXPECT_EQ(readHostFile(c + "/A.TXT"), "new");
    EXPECT_EQ(readHostFile(d + "/A.TXT"), "old");
}

TEST_F(TransferTest, YesToADirectoryInTheWayOfAFileDeletesItsTree) {
    writeHostFile(c + "/A.TXT", "file");
    makeHostDirectory(d + "/A.TXT");
    writeHostFile(d + "/A.TXT/INSIDE", "inside");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::Yes});
    EXPECT_EQ(transferEntry("C:\\A.TXT", "D:\\A.TXT", &questions), OP_DONE);
    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("D:\\A.TXT")});
    EXPECT_EQ(readHostFile(d + "/A.TXT"), "file");
}

// Copying onto an existing directory answered No merges: each file on both sides asks.
TEST_F(TransferTest, MergingIntoAnExistingDirectoryAnsweredNo) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/BOTH.TXT", "new both");
    writeHostFile(c + "/DIR/ONLY.TXT", "only");
    makeHostDirectory(d + "/DIR");
    writeHostFile(d + "/DIR/BOTH.TXT", "old both");
    writeHostFile(d + "/DIR/KEPT.TXT", "kept");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::No, Answer::Yes});

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_DONE);

    EXPECT_EQ(texts(), (std::vector<std::string>{overwriteQuestion("D:\\DIR"),
                                                 overwriteQuestion("D:\\DIR\\BOTH.TXT")}));
    EXPECT_EQ(readHostFile(d + "/DIR/BOTH.TXT"), "new both");
    EXPECT_EQ(readHostFile(d + "/DIR/ONLY.TXT"), "only");
    EXPECT_EQ(readHostFile(d + "/DIR/KEPT.TXT"), "kept");
}

// One declined overwrite inside a tree ends that tree's transfer; a move keeps its source.
TEST_F(TransferTest, ADeclinedFileInsideATreeStopsItAndTheMoveKeepsTheSource) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/DIR");
    for (const char* name : {"A", "B", "C", "D"})
        writeHostFile(c + "/DIR/" + name, name);
    std::vector<std::string> order = searchNames("C:\\DIR\\*.*");
    makeHostDirectory(d + "/DIR");
    writeHostFile(d + "/DIR/" + order[3], "old"); // the second entry after "." and ".."
    questions.policy = ConfirmPolicy::All;
    answer({Answer::No, Answer::No});

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_DECLINED);

    EXPECT_EQ(readHostFile(d + "/DIR/" + order[2]), order[2]);
    EXPECT_EQ(readHostFile(d + "/DIR/" + order[3]), "old");
    EXPECT_FALSE(hostExists(d + "/DIR/" + order[4]));
    for (std::size_t i = 2; i < order.size(); ++i)
        EXPECT_EQ(readHostFile(c + "/DIR/" + order[i]), order[i]);
}

// An empty file is made at its name at once, with its source's time; one in the way of another
// is still asked about, and replaced.
TEST_F(TransferTest, AnEmptyFileIsCopiedAsAnEmptyFile) {
    writeHostFile(c + "/EMPTY", "");
    setHostTime(c + "/EMPTY", 1'200'000'000, 7);
    EXPECT_EQ(transferEntry("C:\\EMPTY", "D:\\EMPTY", &questions), OP_DONE);
    EXPECT_TRUE(hostExists(d + "/EMPTY"));
    EXPECT_EQ(readHostFile(d + "/EMPTY"), "");
    expectSameTime(hostStatus(d + "/EMPTY"), hostStatus(c + "/EMPTY"));

    writeHostFile(d + "/FULL", "full");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::Yes});
    EXPECT_EQ(transferEntry("C:\\EMPTY", "D:\\FULL", &questions), OP_DONE);
    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("D:\\FULL")});
    EXPECT_EQ(readHostFile(d + "/FULL"), "");
}

// The buffer is the file's size up to 32,767 bytes: with a heap that holds no larger block,
// 100,000 bytes still arrive whole, in pieces of that size.
TEST_F(TransferTest, CopiesThroughABufferOfAtMost32767Bytes) {
    std::string contents = patterned(100'000);
    writeHostFile(c + "/BIG", contents);
    copyThroughTheBuffer();
    setHeapBudget(HeapKind::Global, 32'768);
    EXPECT_EQ(copyFile("C:\\BIG", "D:\\BIG", &questions), OP_DONE);
    EXPECT_EQ(readHostFile(d + "/BIG"), contents);
}

TEST_F(TransferTest, ShortOfMemoryTheBufferShrinksToTheLargestFreeBlock) {
    std::string contents = patterned(100'000);
    writeHostFile(c + "/BIG", contents);
    copyThroughTheBuffer();
    setGlobalCompactResult(1'000);
    setHeapBudget(HeapKind::Global, 1'008);
    EXPECT_EQ(copyFile("C:\\BIG", "D:\\BIG", &questions), OP_DONE);
    EXPECT_EQ(readHostFile(d + "/BIG"), contents);
}

// No buffer at all: a copy through it fails and leaves no empty file behind. The host's own
// copy needs none.
TEST_F(TransferTest, NoCopyBufferFailsWithoutADestination) {
    writeHostFile(c + "/A.TXT", "a");
    copyThroughTheBuffer();
    failNthMemoryOperation(HeapKind::Global, MemoryOperation::Allocate, 1);
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\A.TXT", &questions), OP_FAILED);
    failNthMemoryOperation(HeapKind::Global, MemoryOperation::Lock, 1);
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\A.TXT", &questions), OP_FAILED);
    setGlobalCompactResult(0);
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\A.TXT", &questions), OP_FAILED);
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_empty(d));
    EXPECT_TRUE(seen.empty());

    ClearInjectedDiskFull();
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\A.TXT", &questions), OP_DONE);
    EXPECT_EQ(readHostFile(d + "/A.TXT"), "a");
}

struct FullDiskCase {
    const char* name;
    std::size_t size;
    std::uint64_t room;
};

void PrintTo(const FullDiskCase& given, std::ostream* out) {
    *out << given.name;
}

class FullDiskTest : public TransferTest, public testing::WithParamInterface<FullDiskCase> {};

// Whether the disk fills under a write or only when the last data goes out (as the copy takes
// its name, or at the close of a replacement), the partial copy goes, under no name at all, and
// a move keeps its source.
TEST_P(FullDiskTest, DeletesThePartialCopyAndKeepsTheSource) {
    questions.mode = TransferMode::Move;
    std::string contents = patterned(GetParam().size);
    writeHostFile(c + "/A.BIN", contents);
    InjectDiskFull(GetParam().room);

    EXPECT_EQ(transferEntry("C:\\A.BIN", "D:\\A.BIN", &questions), OP_FAILED);

    ClearInjectedDiskFull();
    EXPECT_EQ(hostEntries(d), std::vector<std::string>{});
    EXPECT_EQ(readHostFile(c + "/A.BIN"), contents);
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskTest,
                         testing::Values(FullDiskCase{"ShortWrite", 3'000'000, 1'000'000},
                                         FullDiskCase{"FailedClose", 100'000, 50'000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The old file goes only once its replacement is complete: a disk that fills on the way
// leaves it as it was, and no piece of the new one.
TEST_P(FullDiskTest, AReplacementThatFailsKeepsTheOldFile) {
    questions.mode = TransferMode::Move;
    std::string contents = patterned(GetParam().size);
    writeHostFile(c + "/A.BIN", contents);
    writeHostFile(d + "/A.BIN", "old");
    setHostTime(d + "/A.BIN", 1'100'000'000, 7);
    struct stat before = hostStatus(d + "/A.BIN");
    InjectDiskFull(GetParam().room);

    EXPECT_EQ(transferEntry("C:\\A.BIN", "D:\\A.BIN", &questions), OP_FAILED);

    ClearInjectedDiskFull();
    EXPECT_EQ(readHostFile(d + "/A.BIN"), "old");
    struct stat after = hostStatus(d + "/A.BIN");
    EXPECT_EQ(after.st_ino, before.st_ino);
    expectSameTime(after, before);
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"A.BIN"});
    EXPECT_EQ(readHostFile(c + "/A.BIN"), contents);
}

// Where the file system has no unnamed files, a copy to a free name is made under a temporary
// name beside it instead, which takes the name once the copy is whole, or goes.
TEST_F(TransferTest, WithoutUnnamedFilesACopyIsMadeUnderATemporaryName) {
    InjectNoUnnamedFiles();
    std::string contents = patterned(100'000, 5);
    writeHostFile(c + "/A.BIN", contents);
    setHostTime(c + "/A.BIN", 1'250'000'000, 42);
    struct stat before = hostStatus(c + "/A.BIN");

    EXPECT_EQ(transferEntry("C:\\A.BIN", "D:\\A.BIN", &questions), OP_DONE);
    InjectDiskFull(50'000);
    EXPECT_EQ(transferEntry("C:\\A.BIN", "D:\\B.BIN", &questions), OP_FAILED);

    ClearInjectedDiskFull();
    EXPECT_EQ(hostEntries(d), std::vector<std::string>{"A.BIN"});
    EXPECT_EQ(readHostFile(d + "/A.BIN"), contents);
    expectSameTime(hostStatus(d + "/A.BIN"), before);
}

TEST_F(TransferTest, AFullDiskInsideATreeStopsTheMoveAndKeepsTheSourceTree) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A.BIN", patterned(200'000));
    writeHostFile(c + "/DIR/B.BIN", patterned(200'000));
    InjectDiskFull(300'000);

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_FAILED);

    ClearInjectedDiskFull();
    EXPECT_EQ(readHostFile(c + "/DIR/A.BIN"), patterned(200'000));
    EXPECT_EQ(readHostFile(c + "/DIR/B.BIN"), patterned(200'000));
    EXPECT_EQ(searchNames("D:\\DIR\\*.*").size(), 3u); // the one whole copy
}

// On a small file system of its own, the new copy does not fit beside the old file: the
// replacement fails and the old file stays; one that fits replaces it.
TEST_F(TransferTest, AReplacementOnAFullFileSystemKeepsTheOldFile) {
    writeHostFile(c + "/BIG.BIN", patterned(400'000, 1));
    writeHostFile(c + "/SMALL.BIN", patterned(20'000, 2));
    std::optional<bool> kept = runWithTmpfsAt(
        d,
        [&] {
            writeHostFile(d + "/BIG.BIN", patterned(100'000, 3));
            writeHostFile(d + "/SMALL.BIN", "old");
            return transferEntry("C:\\BIG.BIN", "D:\\BIG.BIN", &questions) == OP_FAILED &&
                   readHostFile(d + "/BIG.BIN") == patterned(100'000, 3) &&
                   transferEntry("C:\\SMALL.BIN", "D:\\SMALL.BIN", &questions) == OP_DONE &&
                   readHostFile(d + "/SMALL.BIN") == patterned(20'000, 2) &&
                   sorted(searchNames("D:\\*.*")) ==
                       std::vector<std::string>{"BIG.BIN", "SMALL.BIN"};
        },
        "256k");
    if (!kept) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*kept);
}

// Within one file system the host copies the bytes itself; a disk that fills under its copy
// fails the copy like a short write, and the partial copy goes.
TEST_F(TransferTest, AFullDiskUnderTheHostsCopyLeavesNoPartialFile) {
    std::string contents = patterned(400'000);
    std::optional<bool> failedCleanly = runWithTmpfsAt(
        d,
        [&] {
            writeHostFile(d + "/A.BIN", contents);
            return transferEntry("D:\\A.BIN", "D:\\B.BIN", &questions) == OP_FAILED &&
                   searchNames("D:\\*.*") == std::vector<std::string>{"A.BIN"} &&
                   readHostFile(d + "/A.BIN") == contents;
        },
        "640k");
    if (!failedCleanly) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*failedCleanly);
}

// Between two file systems the host has no copy: the bytes pass through the copy buffer,
// whole, and the copy keeps its source's full time.
TEST_F(TransferTest, ACopyToAnotherFileSystemPassesThroughTheBuffer) {
    std::string contents = patterned(150'000, 4);
    writeHostFile(c + "/A.BIN", contents);
    setHostTime(c + "/A.BIN", 1'300'000'001, 123'456'789);
    struct stat before = hostStatus(c + "/A.BIN");
    std::optional<bool> copied = runWithTmpfsAt(d, [&] {
        struct stat after {};
        return transferEntry("C:\\A.BIN", "D:\\A.BIN", &questions) == OP_DONE &&
               readHostFile(d + "/A.BIN") == contents &&
               ::stat((d + "/A.BIN").c_str(), &after) == 0 &&
               after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
               after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    });
    if (!copied) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*copied);
}

// A tree that replaces a directory is built beside it and takes its place only once
// complete: a disk that fills on the way leaves the old tree as it was, and no new piece.
TEST_F(TransferTest, ATreeThatCannotBeCopiedWholeLeavesTheTreeItWasToReplace) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A.BIN", patterned(200'000));
    writeHostFile(c + "/DIR/B.BIN", patterned(200'000));
    makeHostDirectory(d + "/DIR");
    writeHostFile(d + "/DIR/OLD.TXT", "old");
    InjectDiskFull(300'000);

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_FAILED);

    ClearInjectedDiskFull();
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"DIR"});
    EXPECT_EQ(searchNames("D:\\DIR\\*.*"), (std::vector<std::string>{".", "..", "OLD.TXT"}));
    EXPECT_EQ(readHostFile(d + "/DIR/OLD.TXT"), "old");
}

// A file in the way of a tree goes once the tree stands complete beside it.
TEST_F(TransferTest, ATreeReplacesAFileInTheWay) {
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A.TXT", "a");
    writeHostFile(d + "/DIR", "a file");
    questions.policy = ConfirmPolicy::All;
    answer({Answer::Yes});

    EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_DONE);

    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("D:\\DIR")});
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"DIR"});
    EXPECT_EQ(readHostFile(d + "/DIR/A.TXT"), "a");
}

// The tree in the way will not go (it holds a read-only file): a move within the drive, which
// renamed every file into the new tree, renames them all back. The failure is named once, and
// the user's answer to it is the move's: go on with the rest, or stop the whole batch.
TEST_F(TransferTest, AMoveThatCannotReplaceATreePutsEveryFileBack) {
    questions.mode = TransferMode::Move;
    makeHostDirectory(c + "/SRC");
    makeHostDirectory(c + "/SRC/SUB");
    writeHostFile(c + "/SRC/A.TXT", "a");
    writeHostFile(c + "/SRC/SUB/B.TXT", "b");
    ino_t fileB = hostStatus(c + "/SRC/SUB/B.TXT").st_ino;
    makeHostDirectory(c + "/DEST");
    makeHostDirectory(c + "/DEST/SRC");
    writeHostFile(c + "/DEST/SRC/RO.TXT", "kept");
    ::chmod((c + "/DEST/SRC/RO.TXT").c_str(), 0444);
    struct AnswerCase {
        Answer answer;
        OpResult result;
    };
    // Each case leaves the drive as it found it, so the next starts from the same trees.
    for (AnswerCase given :
         {AnswerCase{Answer::No, OP_STOPPED}, AnswerCase{Answer::Yes, OP_DECLINED}}) {
        SCOPED_TRACE(given.result);
        seen.clear();
        answer({given.answer});

        EXPECT_EQ(transferEntry("C:\\SRC", "C:\\DEST\\SRC", &questions), given.result);

        EXPECT_EQ(texts(), std::vector<std::string>{"Unable to delete C:\\DEST\\SRC\\RO.TXT.  "
                                                    "Read-only file.  Continue operation?"});
        EXPECT_EQ(readHostFile(c + "/SRC/A.TXT"), "a");
        EXPECT_EQ(hostStatus(c + "/SRC/SUB/B.TXT").st_ino, fileB);
        EXPECT_EQ(searchNames("C:\\DEST\\*.*"), (std::vector<std::string>{".", "..", "SRC"}));
        EXPECT_EQ(searchNames("C:\\DEST\\SRC\\*.*"),
                  (std::vector<std::string>{".", "..", "RO.TXT"}));
    }
}

TEST_F(TransferTest, AVanishedSourceIsDeclinedAndChangesNothing) {
    writeHostFile(d + "/A.TXT", "old");
    questions.policy = ConfirmPolicy::All;
    for (TransferMode mode : {TransferMode::Move, TransferMode::Copy}) {
        questions.mode = mode;
        EXPECT_EQ(transferEntry("C:\\A.TXT", "D:\\A.TXT", &questions), OP_DECLINED_DIR);
        EXPECT_EQ(transferEntry("C:\\DIR", "D:\\DIR", &questions), OP_DECLINED_DIR);
    }
    EXPECT_EQ(readHostFile(d + "/A.TXT"), "old");
    EXPECT_FALSE(hostExists(d + "/DIR"));
}

// A source that cannot be opened (here a FIFO, never opened) is a failure the batch reports,
// not a silent stop; nothing is asked and nothing made.
TEST_F(TransferTest, AnUnreadableSourceFails) {
    ASSERT_EQ(::mkfifo((c + "/PIPE").c_str(), 0644), 0);
    writeHostFile(d + "/PIPE", "old");
    questions.policy = ConfirmPolicy::All;
    EXPECT_EQ(transferEntry("C:\\PIPE", "D:\\PIPE", &questions), OP_FAILED);
    EXPECT_EQ(readHostFile(d + "/PIPE"), "old");
    EXPECT_TRUE(seen.empty());
}

// --- A directory of the tree that cannot be listed -------------------------------------------
// It is no empty directory: the tree fails there, the shortfall names it, and a move keeps
// its whole source.

TEST_F(TransferTest, ADirectoryThatMayNotBeListedFailsTheTreeAndTheMoveKeepsItsSource) {
    makeHostDirectory(c + "/TREE");
    writeHostFile(c + "/TREE/A.TXT", "a");
    makeHostDirectory(c + "/TREE/LOCKED");
    writeHostFile(c + "/TREE/LOCKED/SECRET", "s");
    writeHostFile(c + "/TREE/Z.TXT", "z");
    giveHostTreeToUnprivileged(c + "/TREE");
    ::chmod((c + "/TREE/LOCKED").c_str(), 0311); // enterable, not listable
    ::chmod(d.c_str(), 0777);
    std::optional<bool> passed = runUnprivileged([this] {
        for (TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
            questions.mode = mode;
            TreeShortfall shortfall{};
            EXPECT_EQ(transferEntry("C:\\TREE", "D:\\TREE", &questions, &shortfall), OP_FAILED);
            EXPECT_EQ(shortfall.reason, ShortfallReason::Unlisted);
            EXPECT_STREQ(shortfall.path, "C:\\TREE\\LOCKED");
            removeHostTree(d + "/TREE");
        }
        return !HasFailure();
    });
    ASSERT_TRUE(passed.has_value()) << "cannot run as an ordinary user here";
    EXPECT_TRUE(*passed);
    for (const char* kept : {"/TREE/A.TXT", "/TREE/Z.TXT", "/TREE/LOCKED/SECRET"})
        EXPECT_TRUE(hostExists(c + kept)) << kept;
}

// The copy goes down as far as DOS paths reach, and says where it had to stop.
TEST_F(TransferTest, ATreeDeeperThanDosPathsReachFailsWhereTheyEnd) {
    std::string bottom = makeHostChain(c + "/DEEP", 300) + "/BOTTOM.TXT";
    writeHostFile(bottom, "bottom");
    std::string unlistable = firstUnlistableLink("C:\\DEEP");
    std::string copied = d + "/DEEP";
    for (std::size_t level = 0; level < (unlistable.size() - 7) / 2; ++level)
        copied += "/D";
    for (TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
        questions.mode = mode;
        TreeShortfall shortfall{};
        EXPECT_EQ(transferEntry("C:\\DEEP", "D:\\DEEP", &questions, &shortfall), OP_FAILED);
        EXPECT_EQ(shortfall.reason, ShortfallReason::Unlisted);
        EXPECT_EQ(shortfall.path, unlistable);
        EXPECT_TRUE(hostExists(copied));
        EXPECT_FALSE(hostExists(copied + "/D"));
        removeHostTree(d + "/DEEP");
    }
    EXPECT_EQ(readHostFile(bottom), "bottom");
}

TEST_F(TransferTest, ADirectoryGoneWhileTheTreeIsCopiedFailsIt) {
    makeHostDirectory(c + "/TREE");
    makeHostDirectory(c + "/TREE/SUB");
    writeHostFile(c + "/TREE/SUB/INNER.TXT", "inner");
    makeHostDirectory(d + "/TREE");
    makeHostDirectory(d + "/TREE/SUB");
    questions.policy = ConfirmPolicy::All;
    // Merging into D:\TREE\SUB is asked before C:\TREE\SUB is read: it goes meanwhile.
    whileAsked = [this](const SeenBox& box) {
        if (box.text == overwriteQuestion("D:\\TREE\\SUB")) removeHostTree(c + "/TREE/SUB");
    };
    answer({Answer::No, Answer::No});
    TreeShortfall shortfall{};

    EXPECT_EQ(transferEntry("C:\\TREE", "D:\\TREE", &questions, &shortfall), OP_FAILED);

    EXPECT_EQ(shortfall.reason, ShortfallReason::Unlisted);
    EXPECT_STREQ(shortfall.path, "C:\\TREE\\SUB");
}

// --- An entry of the tree that cannot be transferred ------------------------------------------
// The shortfall names the entry itself, deep as it lies, with a special file told apart.

// Makes an entry that no copy can open; false when the host allows none here.
using OddEntryMaker = bool (*)(const std::string& path);

bool makeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}
bool makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
}
bool makeDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; // as /dev/null
}
// A link is copied by opening it, which is refused: a failure like any other.
bool makeLink(const std::string& path) {
    return ::symlink("A.TXT", path.c_str()) == 0;
}

struct EntryFailureCase {
    const char* kind;
    OddEntryMaker make;
    ShortfallReason reason;
    bool hostMayRefuse; // device nodes need a privilege
};

TEST_F(TransferTest, AnEntryThatCannotBeCopiedIsTheShortfallOfItsTree) {
    const EntryFailureCase cases[] = {
        {"FIFO", makeFifo, ShortfallReason::SpecialFile, false},
        {"socket", makeSocket, ShortfallReason::SpecialFile, false},
        {"device", makeDevice, ShortfallReason::SpecialFile, true},
        {"link", makeLink, ShortfallReason::Failed, false},
    };
    for (const EntryFailureCase& given : cases) {
        makeHostDirectory(c + "/TREE");
        makeHostDirectory(c + "/TREE/SUB");
        writeHostFile(c + "/TREE/SUB/A.TXT", "a");
        if (!given.make(c + "/TREE/SUB/ODD")) {
            EXPECT_TRUE(given.hostMayRefuse) << "cannot make a " << given.kind;
            removeHostTree(c + "/TREE");
            continue;
        }
        TreeShortfall shortfall{};
        EXPECT_EQ(transferEntry("C:\\TREE", "D:\\TREE", &questions, &shortfall), OP_FAILED)
            << given.kind;
        EXPECT_EQ(shortfall.reason, given.reason) << given.kind;
        EXPECT_STREQ(shortfall.path, "C:\\TREE\\SUB\\ODD") << given.kind;
        removeHostTree(c + "/TREE");
        removeHostTree(d + "/TREE");
    }
}

// A tree that fails on its own, or not at all, has no shortfall inside it.
TEST_F(TransferTest, OnlyAFailureInsideATreeHasAShortfall) {
    makeHostDirectory(c + "/TREE");
    writeHostFile(c + "/TREE/A.TXT", "a");
    TreeShortfall shortfall{ShortfallReason::Unlisted, "C:\\OLD"};
    EXPECT_EQ(transferEntry("C:\\TREE", "D:\\TREE", &questions, &shortfall), OP_DONE);
    EXPECT_EQ(shortfall.reason, ShortfallReason::None);
    EXPECT_EQ(copyTree("C:\\TREE", "D:\\NODIR\\TREE", &questions, &shortfall), OP_FAILED);
    EXPECT_EQ(shortfall.reason, ShortfallReason::None);
}

TEST_F(TransferTest, ADestinationThatCannotBeMadeFails) {
    writeHostFile(c + "/A.TXT", "a");
    makeHostDirectory(c + "/DIR");
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\NODIR\\A.TXT", &questions), OP_FAILED);
    EXPECT_EQ(copyTree("C:\\DIR", "D:\\NODIR\\DIR", &questions), OP_FAILED);
}

TEST_F(TransferTest, NoMemoryForTheTreeBuffersShowsTheMessage) {
    makeHostDirectory(c + "/DIR");
    answer({Answer::Ok, Answer::Ok});
    for (int which : {1, 2}) {
        failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, which);
        EXPECT_EQ(copyTree("C:\\DIR", "D:\\DIR", &questions), OP_FAILED);
    }
    EXPECT_EQ(texts(), (std::vector<std::string>{"Out of Local Heap!", "Out of Local Heap!"}));
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_FALSE(hostExists(d + "/DIR"));
}

// D: is a directory of C:, as a medium mounted below the root is.
class OverlappingDrivesTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        c = mapDrive('C');
        makeHostDirectory(c + "/MEDIA");
        mapDrive('D', c + "/MEDIA");
        questions.policy = ConfirmPolicy::All;
    }
    std::string c;
};

TEST_F(OverlappingDrivesTest, AFileIsNeverCopiedOntoItselfThroughAnotherLetter) {
    writeHostFile(c + "/MEDIA/A.TXT", "only copy");
    for (TransferMode mode : {TransferMode::Move, TransferMode::Copy}) {
        questions.mode = mode;
        EXPECT_EQ(transferEntry("C:\\MEDIA\\A.TXT", "D:\\A.TXT", &questions), OP_FAILED);
        EXPECT_EQ(transferEntry("D:\\A.TXT", "C:\\MEDIA\\A.TXT", &questions), OP_FAILED);
    }
    EXPECT_EQ(readHostFile(c + "/MEDIA/A.TXT"), "only copy");
    EXPECT_TRUE(seen.empty());
}

TEST_F(OverlappingDrivesTest, ATreeIsNeverCopiedOntoOrIntoItself) {
    makeHostDirectory(c + "/MEDIA/DIR");
    writeHostFile(c + "/MEDIA/DIR/A.TXT", "a");
    for (TransferMode mode : {TransferMode::Move, TransferMode::Copy}) {
        questions.mode = mode;
        EXPECT_EQ(transferEntry("C:\\MEDIA\\DIR", "D:\\DIR", &questions), OP_FAILED);
        EXPECT_EQ(transferEntry("C:\\MEDIA\\DIR", "D:\\DIR\\INSIDE", &questions), OP_FAILED);
        // Clearing D:\ with its copy of the source in it would delete the source.
        EXPECT_EQ(transferEntry("D:\\DIR\\A.TXT", "C:\\MEDIA", &questions), OP_FAILED);
    }
    EXPECT_EQ(readHostFile(c + "/MEDIA/DIR/A.TXT"), "a");
    EXPECT_FALSE(hostExists(c + "/MEDIA/DIR/INSIDE"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(OverlappingDrivesTest, ASiblingIsStillCopied) {
    makeHostDirectory(c + "/MEDIA/DOC");
    writeHostFile(c + "/MEDIA/DOC/A.TXT", "a");
    makeHostDirectory(c + "/MEDIA/DOCS");
    EXPECT_EQ(transferEntry("C:\\MEDIA\\DOC", "D:\\DOCS\\DOC", &questions), OP_DONE);
    EXPECT_EQ(readHostFile(c + "/MEDIA/DOCS/DOC/A.TXT"), "a");
}

} // namespace

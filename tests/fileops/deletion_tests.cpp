// Deleting files and trees, and moving an entry by renaming it.
#include "fileops/fileops_fixture.h"

#include "fileops/deletion.h"

#include <algorithm>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

using DeleteTreeTest = FileOpsTest;

TEST_F(DeleteTreeTest, DeletesEveryEntryHiddenAndSpecialOnesIncluded) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/TREE");
    makeHostDirectory(c + "/TREE/SUB");
    makeHostDirectory(c + "/TREE/SUB/EMPTY");
    makeHostDirectory(c + "/TREE/.cache"); // hidden, under an alias
    writeHostFile(c + "/TREE/.cache/x", "x");
    writeHostFile(c + "/TREE/SUB/A.TXT", "a");
    writeHostFile(c + "/TREE/a long name.txt", "long");
    ASSERT_EQ(::mkfifo((c + "/TREE/PIPE").c_str(), 0644), 0); // a system entry to DOS

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_DONE);
    EXPECT_FALSE(hostExists(c + "/TREE"));
}

TEST_F(DeleteTreeTest, AnEmptyDirectoryIsRemoved) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/EMPTY");
    EXPECT_EQ(deleteTree("C:\\EMPTY"), OP_DONE);
    EXPECT_FALSE(hostExists(c + "/EMPTY"));
}

// The entries the search gives before the read-only file go, it and the rest stay.
TEST_F(DeleteTreeTest, AReadOnlyFileStopsItWhereTheSearchMeetsIt) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/TREE");
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        writeHostFile(c + "/TREE/" + name, name);
    std::vector<std::string> order = searchNames("C:\\TREE\\*.*");
    ASSERT_EQ(order.size(), 8u);
    std::string readOnly = order[4]; // the third entry after "." and ".."
    ::chmod((c + "/TREE/" + readOnly).c_str(), 0444);

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_FAILED);

    EXPECT_TRUE(hostExists(c + "/TREE"));
    for (std::size_t i = 2; i < order.size(); ++i) {
        EXPECT_EQ(hostExists(c + "/TREE/" + order[i]), i >= 4) << order[i];
    }
}

TEST_F(DeleteTreeTest, DeletesALinkInsideTheTreeButNothingItPointsTo) {
    std::string c = mapDrive('C');
    std::string outside = scratch() + "/outside";
    makeHostDirectory(outside);
    writeHostFile(outside + "/KEEP.TXT", "keep");
    makeHostDirectory(c + "/TREE");
    ASSERT_EQ(::symlink(outside.c_str(), (c + "/TREE/LINK").c_str()), 0);

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_DONE);
    EXPECT_FALSE(hostExists(c + "/TREE"));
    EXPECT_EQ(readHostFile(outside + "/KEEP.TXT"), "keep");
}

// Whatever it is handed, it never empties a whole drive or leaves through a link.
TEST_F(DeleteTreeTest, RefusesDrivesRootsFilesAndLinks) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/A.TXT", "a");
    std::string outside = scratch() + "/outside";
    makeHostDirectory(outside);
    writeHostFile(outside + "/KEEP.TXT", "keep");
    ASSERT_EQ(::symlink(outside.c_str(), (c + "/LINK").c_str()), 0);

    for (const char* path : {"C:", "C:\\", "C:\\A.TXT", "C:\\LINK", "C:\\MISSING"}) {
        EXPECT_EQ(deleteTree(path), OP_FAILED) << path;
    }
    EXPECT_EQ(readHostFile(c + "/A.TXT"), "a");
    EXPECT_EQ(readHostFile(outside + "/KEEP.TXT"), "keep");
}

TEST_F(DeleteTreeTest, NoMemoryForAPathBufferShowsTheMessageAndLeavesTheRest) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/TREE");
    makeHostDirectory(c + "/TREE/SUB");
    writeHostFile(c + "/TREE/SUB/A.TXT", "a");
    answer({Answer::Ok});
    // The first buffer is the tree's own, the second its subdirectory's.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 2);

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_FAILED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Out of Local Heap!");
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(readHostFile(c + "/TREE/SUB/A.TXT"), "a");
}

using DeleteFileTest = FileOpsTest;

TEST_F(DeleteFileTest, DeletesAFileButNotAReadOnlyOneNorADirectory) {
    std::string c = mapDrive('C');
    writeHostFile(c + "/A.TXT", "a");
    writeHostFile(c + "/RO.TXT", "ro");
    ::chmod((c + "/RO.TXT").c_str(), 0444);
    makeHostDirectory(c + "/DIR");

    EXPECT_EQ(deleteFile("C:\\A.TXT"), OP_DONE);
    EXPECT_EQ(deleteFile("C:\\RO.TXT"), OP_FAILED);
    EXPECT_EQ(deleteFile("C:\\DIR"), OP_FAILED);
    EXPECT_EQ(deleteFile("C:\\A.TXT"), OP_FAILED);
    EXPECT_FALSE(hostExists(c + "/A.TXT"));
    EXPECT_TRUE(hostExists(c + "/RO.TXT"));
    EXPECT_TRUE(hostExists(c + "/DIR"));
}

using RenameEntryTest = FileOpsTest;

TEST_F(RenameEntryTest, MovesAFileAnywhereOnItsDriveKeepingItsDateAndAttributes) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/FROM");
    makeHostDirectory(c + "/TO");
    writeHostFile(c + "/FROM/A.TXT", "a");
    ::chmod((c + "/FROM/A.TXT").c_str(), 0444);
    setHostTime(c + "/FROM/A.TXT", 1'000'000'000, 123'456'789);
    struct stat before = hostStatus(c + "/FROM/A.TXT");

    EXPECT_EQ(renameEntry("C:\\FROM\\A.TXT", "C:\\TO\\B.TXT", &questions), OP_DONE);

    struct stat after = hostStatus(c + "/TO/B.TXT");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(hostExists(c + "/FROM/A.TXT"));
}

struct RenameAnswerCase {
    const char* name;
    Answer answer;
    bool destinationIsDirectory;
    OpResult expected;
};

void PrintTo(const RenameAnswerCase& given, std::ostream* out) {
    *out << given.name;
}

class RenameAnswerTest : public FileOpsTest,
                         public testing::WithParamInterface<RenameAnswerCase> {};

// A No for a directory in the way is one No to the batch, as for a file.
TEST_P(RenameAnswerTest, ClearsTheDestinationOnlyOnYes) {
    const RenameAnswerCase& given = GetParam();
    std::string c = mapDrive('C');
    writeHostFile(c + "/NEW.TXT", "new");
    if (given.destinationIsDirectory) {
        makeHostDirectory(c + "/OLD.TXT");
        writeHostFile(c + "/OLD.TXT/INSIDE", "inside");
    } else {
        writeHostFile(c + "/OLD.TXT", "old");
    }
    questions.policy = ConfirmPolicy::All;
    answer({given.answer});

    EXPECT_EQ(renameEntry("C:\\NEW.TXT", "C:\\OLD.TXT", &questions), given.expected);

    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("C:\\OLD.TXT")});
    if (given.expected == OP_DONE) {
        EXPECT_EQ(readHostFile(c + "/OLD.TXT"), "new");
        EXPECT_FALSE(hostExists(c + "/NEW.TXT"));
    } else {
        EXPECT_EQ(readHostFile(c + "/NEW.TXT"), "new");
        EXPECT_TRUE(
            hostExists(given.destinationIsDirectory ? c + "/OLD.TXT/INSIDE" : c + "/OLD.TXT"));
    }
}

const RenameAnswerCase renameAnswerCases[] = {
    {"FileYes", Answer::Yes, false, OP_DONE},
    {"FileNo", Answer::No, false, OP_DECLINED},
    {"FileCancel", Answer::Cancel, false, OP_CANCELLED},
    {"DirectoryYes", Answer::Yes, true, OP_DONE},
    {"DirectoryNo", Answer::No, true, OP_DECLINED},
    {"DirectoryCancel", Answer::Cancel, true, OP_CANCELLED},
};

INSTANTIATE_TEST_SUITE_P(Answers, RenameAnswerTest, testing::ValuesIn(renameAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenameEntryTest, ARenameTheFileSystemRefusesFails) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/DIR");
    makeHostDirectory(c + "/OTHER");
    writeHostFile(c + "/DIR/A.TXT", "a");
    // A directory moves by rename only within its parent.
    EXPECT_EQ(renameEntry("C:\\DIR", "C:\\OTHER\\DIR", &questions), OP_FAILED);
    EXPECT_EQ(renameEntry("C:\\MISSING", "C:\\OTHER\\X", &questions), OP_FAILED);
    EXPECT_EQ(readHostFile(c + "/DIR/A.TXT"), "a");
}

// Clearing the way for a rename onto the entry itself, or onto a directory that holds it,
// would delete what is being moved.
TEST_F(RenameEntryTest, NeverClearsADestinationThatHoldsTheSource) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A.TXT", "a");
    ASSERT_EQ(::link((c + "/DIR/A.TXT").c_str(), (c + "/B.TXT").c_str()), 0);

    EXPECT_EQ(renameEntry("C:\\DIR\\A.TXT", "C:\\B.TXT", &questions), OP_FAILED);
    EXPECT_EQ(renameEntry("C:\\DIR\\A.TXT", "C:\\DIR", &questions), OP_FAILED);
    EXPECT_EQ(renameEntry("C:\\DIR", "C:\\DIR", &questions), OP_FAILED);
    EXPECT_EQ(readHostFile(c + "/DIR/A.TXT"), "a");
    EXPECT_EQ(readHostFile(c + "/B.TXT"), "a");
}

} // namespace

// Deleting files and trees, and moving an entry by renaming it.
#include "fileops/fileops_fixture.h"

#include "fileops/deletion.h"

#include <platform/file.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace dos_testing;
using namespace fileops_testing;

using DeleteTreeTest = FileOpsTest;

// Tests deleteTree, deleteFile and renameEntry on real host directories mapped as drive C. Each
// test builds its entries with host calls, passes DOS paths to the function, then checks the
// result, the boxes shown and what is left on the host. Answers have to be queued before the call
// that asks, and a box without one fails the test, so tests that queue none also prove that
// nothing was asked. The rename tests additionally pass the fixture's questions, whose policy
// decides whether a destination in the way is asked about.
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
    // The search here has nothing to offer but the directory's own entries, and the directory must
    // still go.
    EXPECT_EQ(deleteTree("C:\\EMPTY"), OP_DONE);
    EXPECT_FALSE(hostExists(c + "/EMPTY"));
}

// The read-only file is named when the search meets it. Stopping there keeps it and the
// entries after it; going on deletes the rest, and only it and its directory stay.
TEST_F(DeleteTreeTest, AReadOnlyFileIsNamedAndTheUserGoesOnOrStops) {
    struct AnswerCase {
        Answer answer;
        OpResult result;
    };
    for (AnswerCase given :
         {AnswerCase{Answer::No, OP_STOPPED}, AnswerCase{Answer::Yes, OP_DECLINED}}) {
        SCOPED_TRACE(given.result);
        // The fixture lives through both rounds, so the first round's box would otherwise be
        // counted in the second.
        seen.clear();
        std::string c = mapDrive('C');
        makeHostDirectory(c + "/TREE");
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            writeHostFile(c + "/TREE/" + name, name);
        // The host lists names in no fixed order, so the test asks the DOS search for the order
        // and picks the read-only file by position.
        std::vector<std::string> order = searchNames("C:\\TREE\\*.*");
        // Six files plus "." and "..". The check guards the indexing of order[4] below.
        ASSERT_EQ(order.size(), 8u);
        std::string readOnly = order[4]; // the third entry after "." and ".."
        ::chmod((c + "/TREE/" + readOnly).c_str(), 0444);
        answer({given.answer});

        EXPECT_EQ(deleteTree("C:\\TREE"), given.result);

        EXPECT_EQ(texts(), std::vector<std::string>{"Unable to delete C:\\TREE\\" + readOnly +
                                                    ".  Read-only file.  Continue operation?"});
        EXPECT_EQ(seen.at(0).caption, "Tralo");
        // Unlike the question before a deletion, this box has no Cancel; No is what stops the
        // operation.
        EXPECT_EQ(seen.at(0).buttons, (std::vector<std::string>{"&Yes", "&No"}));
        EXPECT_TRUE(hostExists(c + "/TREE"));
        for (std::size_t i = 2; i < order.size(); ++i) {
            // Entries 2 and 3 were deleted before the read-only one was met. Entry 4 stays in both
            // rounds, and 5 to 7 stay only if the user answered No.
            bool stays = i == 4 || (i > 4 && given.answer == Answer::No);
            EXPECT_EQ(hostExists(c + "/TREE/" + order[i]), stays) << order[i];
        }
        ::chmod((c + "/TREE/" + readOnly).c_str(), 0644);
        // The next round maps the drive and creates TREE again, so nothing of this round may
        // remain.
        removeHostTree(c);
    }
}

// The reasons the disk gives for keeping an entry, each as the question names it.
class DeletionReasonTest : public FileOpsTest {
  protected:
    void SetUp() override {
        // The base comes first: it prepares the window, the answer script and the block counts
        // that TearDown compares.
        FileOpsTest::SetUp();
        c = mapDrive('C');
        makeHostDirectory(c + "/TREE");
    }

    // The questions of deleting C:\TREE, each answered Stop.
    std::vector<std::string> questionsOfDeletion() {
        seen.clear();
        // A single No means exactly one question per call: with none the answer is left over for
        // TearDown to report, and a second box would find no answer.
        answer({Answer::No});
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(deleteTree("C:\\TREE"), OP_STOPPED);
        return texts();
    }

    // Two spaces follow each full stop, as in "Unable to delete C:\TREE\FROZEN.  Read-only
    // directory.  Continue operation?".
    static std::string cannotDelete(const std::string& path, const std::string& reason) {
        return "Unable to delete " + path + ".  " + reason + ".  Continue operation?";
    }

    // Host path of the directory behind drive C, set in SetUp and also read by the lambdas through
    // this.
    std::string c;
};

TEST_F(DeletionReasonTest, AReadOnlyDirectoryAndAFileInUse) {
    // Left empty, so that the refusal can concern only the directory itself and not something
    // inside it.
    makeHostDirectory(c + "/TREE/FROZEN");
    ::chmod((c + "/TREE/FROZEN").c_str(), 0555);
    EXPECT_EQ(questionsOfDeletion(),
              std::vector<std::string>{cannotDelete("C:\\TREE\\FROZEN", "Read-only directory")});
    ::chmod((c + "/TREE/FROZEN").c_str(), 0755);
    // FROZEN must be gone before the second half, or the search could meet it as well as OPEN.TXT.
    removeHostTree(c + "/TREE/FROZEN");

    writeHostFile(c + "/TREE/OPEN.TXT", "open");
    // The handle stays open across the deletion, since the open file is what makes the reason
    // "File in use".
    HFILE open = OpenFile("C:\\TREE\\OPEN.TXT", nullptr, OF_READ);
    ASSERT_NE(open, HFILE_ERROR);
    EXPECT_EQ(questionsOfDeletion(),
              std::vector<std::string>{cannotDelete("C:\\TREE\\OPEN.TXT", "File in use")});
    _lclose(open);
    EXPECT_TRUE(hostExists(c + "/TREE/OPEN.TXT"));
}

// A file in a directory the user may not write: the host's permission, not an attribute.
TEST_F(DeletionReasonTest, AFileInAnotherUsersDirectoryIsAccessDenied) {
    makeHostDirectory(c + "/TREE/THEIRS");
    writeHostFile(c + "/TREE/THEIRS/X.TXT", "x");
    // The lambda hands back the comparison as a bool. An empty optional means it could not be run
    // as an ordinary user, which is checked before the value is read.
    std::optional<bool> named = runUnprivileged([this] {
        return questionsOfDeletion() ==
               std::vector<std::string>{cannotDelete("C:\\TREE\\THEIRS\\X.TXT", "Access denied")};
    });
    ASSERT_TRUE(named.has_value()) << "cannot run as an ordinary user";
    EXPECT_TRUE(*named);
    EXPECT_TRUE(hostExists(c + "/TREE/THEIRS/X.TXT"));
}

// A file on a disk mounted read-only, and a directory another file system is mounted on.
TEST_F(DeletionReasonTest, AReadOnlyDiskIsWriteProtectedAndAMountPointInUse) {
    makeHostDirectory(c + "/TREE/DISK");
    // Two phases on one mount: first a read-only disk with a file on it, then a writable, empty
    // one, where the mount itself is the only obstacle left. A failed remount returns false and
    // fails the test.
    std::optional<bool> named = runWithTmpfsAt(c + "/TREE/DISK", [this] {
        std::string disk = c + "/TREE/DISK";
        // Has to be written before the remount below makes the disk read-only.
        writeHostFile(disk + "/X.TXT", "x");
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return false;
        }
        bool writeProtected =
            questionsOfDeletion() ==
            std::vector<std::string>{cannotDelete("C:\\TREE\\DISK\\X.TXT", "Write-protected disk")};
        // Without MS_RDONLY the remount makes the disk writable again, so that X.TXT can be
        // removed.
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, nullptr) != 0) return false;
        std::remove((disk + "/X.TXT").c_str());
        // The file was removed by a host call and not through DOS, so what DOS remembers of the
        // directory is dropped before the next search.
        DosDropCaches();
        // The directory is empty now, but the host refuses to remove one that a file system is
        // mounted on.
        bool inUse = questionsOfDeletion() ==
                     std::vector<std::string>{cannotDelete("C:\\TREE\\DISK", "Directory in use")};
        return writeProtected && inUse;
    });
    // Mounting depends on the rights the tests run with, so its absence skips the test and does
    // not fail it.
    if (!named) GTEST_SKIP() << "no private mount possible here";
    EXPECT_TRUE(*named);
}

TEST_F(DeleteTreeTest, DeletesALinkInsideTheTreeButNothingItPointsTo) {
    std::string c = mapDrive('C');
    std::string outside = scratch() + "/outside";
    makeHostDirectory(outside);
    writeHostFile(outside + "/KEEP.TXT", "keep");
    makeHostDirectory(c + "/TREE");
    ASSERT_EQ(::symlink(outside.c_str(), (c + "/TREE/LINK").c_str()), 0);

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_DONE);
    // TREE can be gone only if the link in it was removed as an entry of its own.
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

    // The drive without and with its root's backslash, a plain file, a link to a directory, and a
    // name that does not exist. No answer is queued, so each refusal must come without a box.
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
    // Closes the message about memory, the one box expected.
    answer({Answer::Ok});
    // The first buffer is the tree's own, the second its subdirectory's.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 2);

    EXPECT_EQ(deleteTree("C:\\TREE"), OP_FAILED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Out of Local Heap!");
    EXPECT_EQ(seen[0].caption, "Tralo");
    // The failure came on entering SUB, before its file was touched.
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
    // deleteFile reports a read-only file by its result alone; it shows no box, unlike deleteTree.
    EXPECT_EQ(deleteFile("C:\\RO.TXT"), OP_FAILED);
    EXPECT_EQ(deleteFile("C:\\DIR"), OP_FAILED);
    // The file went two calls earlier, so a missing file counts as a failure here, whereas
    // confirmAndDelete returns OP_DONE for one.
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
    // The fraction of a second is finer than a DOS time can hold, so a move that copied the date
    // through DOS would lose it.
    setHostTime(c + "/FROM/A.TXT", 1'000'000'000, 123'456'789);
    // Taken after the mode and time are set, so that it describes the file exactly as the rename
    // finds it.
    struct stat before = hostStatus(c + "/FROM/A.TXT");

    EXPECT_EQ(renameEntry("C:\\FROM\\A.TXT", "C:\\TO\\B.TXT", &questions), OP_DONE);

    struct stat after = hostStatus(c + "/TO/B.TXT");
    // The same inode shows that the entry itself was moved and not copied and deleted.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(hostExists(c + "/FROM/A.TXT"));
}

// One answer to the question about a destination in the way, which is either a file or a directory
// holding a file.
struct RenameAnswerCase {
    const char* name;
    Answer answer;
    bool destinationIsDirectory;
    OpResult expected;
};

// Makes failure messages name the row, as GoogleTest picks this overload by its argument type.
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
        // A directory with a file's name and something inside, so that a Yes has to delete a whole
        // tree before the rename.
        makeHostDirectory(c + "/OLD.TXT");
        writeHostFile(c + "/OLD.TXT/INSIDE", "inside");
    } else {
        writeHostFile(c + "/OLD.TXT", "old");
    }
    questions.policy = ConfirmPolicy::All;
    answer({given.answer});

    EXPECT_EQ(renameEntry("C:\\NEW.TXT", "C:\\OLD.TXT", &questions), given.expected);

    // The wording is the one for overwriting, also when a directory is in the way.
    EXPECT_EQ(texts(), std::vector<std::string>{overwriteQuestion("C:\\OLD.TXT")});
    if (given.expected == OP_DONE) {
        EXPECT_EQ(readHostFile(c + "/OLD.TXT"), "new");
        EXPECT_FALSE(hostExists(c + "/NEW.TXT"));
    } else {
        EXPECT_EQ(readHostFile(c + "/NEW.TXT"), "new");
        // For a directory the inner file is checked, since the directory alone could survive with
        // its contents lost.
        EXPECT_TRUE(
            hostExists(given.destinationIsDirectory ? c + "/OLD.TXT/INSIDE" : c + "/OLD.TXT"));
    }
}

// Three answers for each sort of destination. DirectoryNo expects plain OP_DECLINED, although
// confirmAndDelete itself gives OP_DECLINED_DIR when a directory tree is declined.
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
    // Neither destination exists, so nothing has to be cleared and the failure is that of the
    // rename itself.
    EXPECT_EQ(renameEntry("C:\\MISSING", "C:\\OTHER\\X", &questions), OP_FAILED);
    EXPECT_EQ(readHostFile(c + "/DIR/A.TXT"), "a");
}

// Clearing the way for a rename onto the entry itself, or onto a directory that holds it,
// would delete what is being moved.
TEST_F(RenameEntryTest, NeverClearsADestinationThatHoldsTheSource) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/DIR");
    writeHostFile(c + "/DIR/A.TXT", "a");
    // A hard link: two paths that share no text but lead to one file, so comparing the paths would
    // not reveal that source and destination are the same.
    ASSERT_EQ(::link((c + "/DIR/A.TXT").c_str(), (c + "/B.TXT").c_str()), 0);

    // The fixture's policy is None, so no question would hold back a deletion; the refusal has to
    // come before the destination is cleared.
    EXPECT_EQ(renameEntry("C:\\DIR\\A.TXT", "C:\\B.TXT", &questions), OP_FAILED);
    // DIR holds the source, so clearing it would take A.TXT along.
    EXPECT_EQ(renameEntry("C:\\DIR\\A.TXT", "C:\\DIR", &questions), OP_FAILED);
    EXPECT_EQ(renameEntry("C:\\DIR", "C:\\DIR", &questions), OP_FAILED);
    EXPECT_EQ(readHostFile(c + "/DIR/A.TXT"), "a");
    // Both names must still read "a", which shows that neither link was removed or emptied.
    EXPECT_EQ(readHostFile(c + "/B.TXT"), "a");
}

} // namespace

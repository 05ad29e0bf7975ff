// The transfer of a dragged selection: where each entry goes, the refusal of a transfer into
// itself (by path and by host identity) and of entries meeting at one destination, file
// targets, the question after a failure, entries taken out of the trash, and each
// out-of-memory message.
#include "trash/trash_fixture.h"

#include "dragdrop/transfer_batch.h"
#include "fileops/trashed_paths.h"

namespace {

using namespace trash_testing;

class TransferBatchTest : public TrashTest {
  protected:
    void SetUp() override {
        TrashTest::SetUp();
        d = mapDrive('D');
        makeHostDirectory(c + "/OLD");
    }

    // Drags those entries of a window onto the target.
    static void transfer(HWND window, const std::vector<std::string>& names, LPCSTR target) {
        select(window, names);
        transferToDirectory(listBoxOf(window), target);
    }

    static std::string refusal(const char* verb) {
        return std::string("Files or directories may not be ") + verb + " to themselves.";
    }

    std::string d;
};

class TransferModeTest : public TransferBatchTest, public testing::WithParamInterface<WORD> {
  protected:
    bool moving() const { return GetParam() == CMD_MOVE; }
    const char* verb() const { return moving() ? "moved" : "copied"; }
};

TEST_P(TransferModeTest, TransfersTheSelectionIntoTheTargetDirectory) {
    appSettings.transferMode = GetParam();
    transfer(openListing("C:\\DOCS\\"), {"A.TXT", "B.TXT"}, "C:\\OLD");

    EXPECT_EQ(readHostFile(c + "/OLD/A.TXT"), "aaa");
    EXPECT_EQ(readHostFile(c + "/OLD/B.TXT"), "bbbbb");
    EXPECT_EQ(hostExists(c + "/DOCS/A.TXT"), !moving());
    EXPECT_EQ(hostExists(c + "/DOCS/B.TXT"), !moving());
    EXPECT_TRUE(seen.empty());
}

// Nothing of the drop is done, not even for the entries that could go.
TEST_P(TransferModeTest, RefusesATransferIntoItselfWhole) {
    appSettings.transferMode = GetParam();
    makeHostDirectory(c + "/DOCS/SUB/INNER");
    answer({Answer::Ok});

    transfer(openListing("C:\\DOCS\\"), {"A.TXT", "SUB"}, "C:\\DOCS\\SUB\\INNER");

    ASSERT_EQ(texts(), std::vector<std::string>{refusal(verb())});
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(searchNames("C:\\DOCS\\SUB\\INNER\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_TRUE(hostExists(c + "/DOCS/A.TXT"));
}

// Pressing and releasing the button on a file without moving: its own path is the target.
TEST_P(TransferModeTest, RefusesAFileDroppedOnItself) {
    appSettings.transferMode = GetParam();
    answer({Answer::Ok});

    transfer(openListing("C:\\DOCS\\"), {"A.TXT"}, "C:\\DOCS\\A.TXT");

    EXPECT_EQ(texts(), std::vector<std::string>{refusal(verb())});
    EXPECT_EQ(readHostFile(c + "/DOCS/A.TXT"), "aaa");
}

// A failure asks whether to go on, naming the entry by its full source path.
TEST_P(TransferModeTest, AFailedEntryAsksWhetherToGoOn) {
    appSettings.transferMode = GetParam();
    ASSERT_EQ(::mkfifo((c + "/DOCS/B.PIP").c_str(), 0644), 0); // a FIFO is never opened
    answer({Answer::Yes, Answer::No});
    HWND docs = openListing("C:\\DOCS\\");

    transfer(docs, {"A.TXT", "B.PIP", "B.TXT"}, "D:\\");
    transfer(docs, {"B.PIP", "SUB"}, "D:\\");

    std::string question = std::string("Unable to  ") + (moving() ? "move" : "copy") +
                           " file C:\\DOCS\\B.PIP.  Continue operation?";
    EXPECT_EQ(texts(), std::vector<std::string>(2, question));
    EXPECT_EQ(seen[0].caption, "Tralo");
    EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(readHostFile(d + "/B.TXT"), "bbbbb"); // Yes went on
    EXPECT_FALSE(hostExists(d + "/SUB"));           // No stopped
    EXPECT_TRUE(hostExists(c + "/DOCS/B.PIP"));
}

// The question names the directory dragged and the entry inside it that stopped it.
TEST_P(TransferModeTest, ADirectoryThatFailsIsNamedAsOne) {
    appSettings.transferMode = GetParam();
    ASSERT_EQ(::mkfifo((c + "/DOCS/SUB/P.PIP").c_str(), 0644), 0);
    answer({Answer::No});

    transfer(openListing("C:\\DOCS\\"), {"SUB"}, "D:\\");

    std::string question = std::string("Unable to completely ") + (moving() ? "move" : "copy") +
                           " directory C:\\DOCS\\SUB.  C:\\DOCS\\SUB\\P.PIP is a special file, "
                           "which is never opened.  Continue operation?";
    EXPECT_EQ(texts(), std::vector<std::string>{question});
    EXPECT_EQ(readHostFile(c + "/DOCS/SUB/X.TXT"), "xxxxxxx"); // a failed move keeps its source
}

// A tree deeper than DOS paths reach is not copied whole: the question says where it stopped,
// and the answer decides as for any failure.
TEST_P(TransferModeTest, ATreeThatCannotBeListedWholeAsksNamingWhereItStopped) {
    appSettings.transferMode = GetParam();
    std::string bottom = makeHostChain(c + "/DOCS/DEEP", 300) + "/BOTTOM.TXT";
    writeHostFile(bottom, "bottom");
    // The walk before the drop finds the directory it cannot list, and asks first.
    answer({Answer::Yes, Answer::Yes, Answer::Yes, Answer::No});
    HWND docs = openListing("C:\\DOCS\\");

    transfer(docs, {"DEEP", "SUB"}, "D:\\");
    ASSERT_EQ(readHostFile(d + "/SUB/X.TXT"), "xxxxxxx"); // Yes went on
    // The same drop again, not one replacing the partial tree the first left.
    removeHostTree(d + "/DEEP");
    removeHostTree(d + "/SUB");
    transfer(docs, {"DEEP", "SUB"}, "D:\\");

    std::string question = std::string("Unable to completely ") + (moving() ? "move" : "copy") +
                           " directory C:\\DOCS\\DEEP.  The directory " +
                           firstUnlistableLink("C:\\DOCS\\DEEP") +
                           " could not be read.  Continue operation?";
    std::string planned = "The directory " + firstUnlistableLink("C:\\DOCS\\DEEP") +
                          " cannot be read, so the " + (moving() ? "move" : "copy") +
                          " cannot be complete. " + (moving() ? "Move" : "Copy") + " anyway?";
    EXPECT_EQ(texts(), (std::vector<std::string>{planned, question, planned, question}));
    EXPECT_FALSE(hostExists(d + "/SUB")); // No stopped
    EXPECT_EQ(readHostFile(bottom), "bottom");
}

INSTANTIATE_TEST_SUITE_P(Modes, TransferModeTest, testing::Values(CMD_COPY, CMD_MOVE),
                         [](const testing::TestParamInfo<WORD>& info) {
                             return info.param == CMD_MOVE ? "Move" : "Copy";
                         });

// A drive button's current directory, the root or the bare drive: one backslash behind it.
TEST_F(TransferBatchTest, ARootTargetTakesTheNamesBehindOneBackslash) {
    HWND docs = openListing("C:\\DOCS\\");
    transfer(docs, {"A.TXT"}, "D:\\");
    transfer(docs, {"B.TXT"}, "D:");

    EXPECT_EQ(sorted(searchNames("D:\\*.*")), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(TransferBatchTest, ASiblingWithALongerNameIsNoTransferIntoItself) {
    makeHostDirectory(c + "/DOC");
    writeHostFile(c + "/DOC/F.TXT", "f");

    transfer(openListing("C:\\"), {"DOC"}, "C:\\DOCS");

    EXPECT_EQ(readHostFile(c + "/DOCS/DOC/F.TXT"), "f");
    EXPECT_TRUE(seen.empty());
}

// The parent-directory entry stands for the parent of the listed directory.
TEST_F(TransferBatchTest, TheParentEntryTransfersTheParentDirectory) {
    transfer(openListing("C:\\DOCS\\SUB\\"), {".."}, "C:\\OLD");

    EXPECT_EQ(readHostFile(c + "/OLD/DOCS/SUB/X.TXT"), "xxxxxxx");
    EXPECT_EQ(readHostFile(c + "/OLD/DOCS/A.TXT"), "aaa");
}

// Below a root the parent is the root: into another directory of its drive it would go into
// itself; on another drive the bare drive names nothing and is passed over.
TEST_F(TransferBatchTest, TheParentEntryOfADirectoryBelowARoot) {
    HWND docs = openListing("C:\\DOCS\\");
    answer({Answer::Ok});
    transfer(docs, {".."}, "C:\\OLD");
    EXPECT_EQ(texts(), std::vector<std::string>{refusal("copied")});

    transfer(docs, {"..", "A.TXT"}, "D:\\");
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"A.TXT"});
    EXPECT_EQ(seen.size(), 1u);
}

// --- Onto a file --------------------------------------------------------------------------------

struct FileTargetCase {
    const char* name;
    WORD policy;
    std::vector<Answer> answers;
    std::size_t questions;
    const char* contents; // of the target afterwards
};

class FileTargetTest : public TransferBatchTest,
                       public testing::WithParamInterface<FileTargetCase> {};

// The question comes before anything moves; Yes replaces the file, No and Cancel keep it.
TEST_P(FileTargetTest, OneEntryDroppedOnAFileReplacesItOnceAsked) {
    const FileTargetCase& target = GetParam();
    writeHostFile(d + "/T.TXT", "target");
    appSettings.confirmPolicy = target.policy;
    for (Answer given : target.answers)
        answer({given});

    transfer(openListing("C:\\DOCS\\"), {"A.TXT"}, "D:\\T.TXT");

    EXPECT_EQ(texts(), std::vector<std::string>(target.questions, overwriteQuestion("D:\\T.TXT")));
    EXPECT_EQ(readHostFile(d + "/T.TXT"), target.contents);
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"T.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Policies, FileTargetTest,
    testing::Values(FileTargetCase{"All", CMD_CONFIRM_ALL, {Answer::Yes}, 1, "aaa"},
                    FileTargetCase{"First", CMD_CONFIRM_FIRST, {Answer::Yes}, 1, "aaa"},
                    FileTargetCase{"None", CMD_CONFIRM_NONE, {}, 0, "aaa"},
                    FileTargetCase{"Declined", CMD_CONFIRM_ALL, {Answer::No}, 1, "target"},
                    FileTargetCase{"Cancelled", CMD_CONFIRM_ALL, {Answer::Cancel}, 1, "target"}),
    [](const testing::TestParamInfo<FileTargetCase>& info) { return info.param.name; });

// Each entry would replace the one before: under a move, all but the last would be lost.
TEST_P(TransferModeTest, SeveralEntriesDroppedOnOneFileAreRefusedBeforeAnythingChanges) {
    appSettings.transferMode = GetParam();
    writeHostFile(d + "/T.TXT", "target");
    for (WORD policy : {CMD_CONFIRM_ALL, CMD_CONFIRM_NONE}) {
        appSettings.confirmPolicy = policy;
        answer({Answer::Ok});
        seen.clear();

        transfer(openListing("C:\\DOCS\\"), {"A.TXT", "B.TXT"}, "D:\\T.TXT");

        std::string refusal = std::string("Only one file or directory can be ") + verb() +
                              " to D:\\T.TXT.  Nothing was " + verb() + ".";
        ASSERT_EQ(texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(seen[0].caption, "Tralo");
        EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(readHostFile(d + "/T.TXT"), "target");
        EXPECT_EQ(readHostFile(c + "/DOCS/A.TXT"), "aaa");
        EXPECT_EQ(readHostFile(c + "/DOCS/B.TXT"), "bbbbb");
    }
}

enum class Spoiled { RemovedBehindTheListing, Fifo, FullDisk };

const char* nameOf(Spoiled spoiled) {
    const char* names[] = {"RemovedBehindTheListing", "Fifo", "FullDisk"};
    return names[static_cast<int>(spoiled)];
}

void PrintTo(Spoiled spoiled, std::ostream* out) {
    *out << nameOf(spoiled);
}

class UnreadableSourceTest : public TransferBatchTest,
                             public testing::WithParamInterface<std::tuple<Spoiled, WORD>> {
  protected:
    // The entry of C:\DOCS that cannot arrive whole, listed before it was spoiled.
    std::string spoiledEntry(HWND* docs) {
        switch (std::get<0>(GetParam())) {
        case Spoiled::RemovedBehindTheListing:
            *docs = openListing("C:\\DOCS\\");
            ::unlink((c + "/DOCS/A.TXT").c_str());
            return "A.TXT";
        case Spoiled::Fifo:
            ::mkfifo((c + "/DOCS/P.PIP").c_str(), 0644);
            *docs = openListing("C:\\DOCS\\");
            return "P.PIP";
        case Spoiled::FullDisk:
            writeHostFile(c + "/DOCS/BIG.BIN", patterned(300'000));
            *docs = openListing("C:\\DOCS\\");
            InjectDiskFull(100'000);
            return "BIG.BIN";
        }
        return "";
    }
    // A source that is gone is passed over; one that cannot be read fails, and the user is
    // asked whether to go on.
    bool reported() const { return std::get<0>(GetParam()) != Spoiled::RemovedBehindTheListing; }
};

// Whatever keeps the source from arriving whole, the file it was dropped on stays as it was,
// though the user agreed to replace it.
TEST_P(UnreadableSourceTest, TheFileDroppedOnStaysAsItWas) {
    appSettings.transferMode = std::get<1>(GetParam());
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    writeHostFile(d + "/T.TXT", "target");
    HWND docs = 0;
    std::string entry = spoiledEntry(&docs);
    answer({Answer::Yes});
    if (reported()) answer({Answer::No});

    transfer(docs, {entry}, "D:\\T.TXT");

    ClearInjectedDiskFull();
    ASSERT_EQ(texts().size(), reported() ? 2u : 1u);
    EXPECT_EQ(texts()[0], overwriteQuestion("D:\\T.TXT"));
    EXPECT_EQ(readHostFile(d + "/T.TXT"), "target");
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{"T.TXT"});
}

std::string spoiledName(const testing::TestParamInfo<std::tuple<Spoiled, WORD>>& info) {
    return std::string(nameOf(std::get<0>(info.param))) +
           (std::get<1>(info.param) == CMD_MOVE ? "Move" : "Copy");
}

INSTANTIATE_TEST_SUITE_P(Sources, UnreadableSourceTest,
                         testing::Combine(testing::Values(Spoiled::RemovedBehindTheListing,
                                                          Spoiled::Fifo, Spoiled::FullDisk),
                                          testing::Values(CMD_COPY, CMD_MOVE)),
                         spoiledName);

// As an ordinary user, a file without read permission is listed but cannot be opened.
TEST_F(TransferBatchTest, AFileDroppedOnStaysWhenTheSourceMayNotBeRead) {
    writeHostFile(c + "/DOCS/SECRET.TXT", "secret");
    ::chmod((c + "/DOCS/SECRET.TXT").c_str(), 0200);
    writeHostFile(d + "/T.TXT", "target");
    ::chmod(d.c_str(), 0777);
    HWND docs = openListing("C:\\DOCS\\");
    std::optional<bool> kept = runUnprivileged([&] {
        appSettings.confirmPolicy = CMD_CONFIRM_NONE;
        answer({Answer::No}); // to the question whether to go on
        transfer(docs, {"SECRET.TXT"}, "D:\\T.TXT");
        return texts() == std::vector<std::string>{"Unable to  copy file C:\\DOCS\\SECRET.TXT.  "
                                                   "Continue operation?"} &&
               readHostFile(d + "/T.TXT") == "target";
    });
    if (!kept) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_TRUE(*kept);
}

TEST_F(TransferBatchTest, OneEntryOntoAPathThatDoesNotExistTakesItAsItsNewName) {
    transfer(openListing("C:\\DOCS\\"), {"A.TXT"}, "D:\\NEW.TXT");

    EXPECT_EQ(readHostFile(d + "/NEW.TXT"), "aaa");
}

// --- Out of the trash --------------------------------------------------------------------------

class TrashSourceTest : public TransferBatchTest {
  protected:
    // The trash holding those entries of C:\DOCS, all selected in its list.
    void trashAndSelect(const std::vector<std::string>& names) {
        ASSERT_EQ(drop(openListing("C:\\DOCS\\"), names), 0);
        ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);
        SendMessage(listBoxOf(hwndTrash), LB_SETSEL, TRUE, -1);
    }
};

// Under copy as under move; a declined entry stays in the trash.
TEST_F(TrashSourceTest, EntriesTransferredOutOfTheTrashLeaveIt) {
    for (WORD mode : {CMD_COPY, CMD_MOVE}) {
        appSettings.transferMode = mode;
        std::string target = mode == CMD_COPY ? "COPIED" : "MOVED";
        makeHostDirectory(d + "/" + target);
        writeHostFile(d + "/" + target + "/B.TXT", "old");
        appSettings.confirmPolicy = CMD_CONFIRM_ALL;
        answer({Answer::No});
        trashAndSelect({"A.TXT", "B.TXT"});
        appSettings.trashDirty = 0;

        transferToDirectory(listBoxOf(hwndTrash), ("D:\\" + target).c_str());

        std::vector<TrashRecord> expected = {{"C:\\DOCS\\A.TXT", 0, 3}, {"C:\\DOCS\\B.TXT", 1, 5}};
        EXPECT_EQ(trashRecords(), expected) << target;
        EXPECT_EQ(appSettings.trashDirty, 1);
        EXPECT_EQ(readHostFile(d + "/" + target + "/A.TXT"), "aaa");
        EXPECT_EQ(readHostFile(d + "/" + target + "/B.TXT"), "old");
        compactTrash(hwndTrash);
        markTrashEntryGone(hwndTrash, "C:\\DOCS\\B.TXT");
        compactTrash(hwndTrash);
        writeHostFile(c + "/DOCS/A.TXT", "aaa");
    }
}

// Dropped on the window of its own directory, an entry only leaves the trash, and is listed
// there again.
TEST_F(TrashSourceTest, AnEntryDroppedWhereItIsOnlyLeavesTheTrash) {
    trashAndSelect({"SUB"});
    appSettings.transferMode = CMD_MOVE;

    transferToDirectory(listBoxOf(hwndTrash), "C:\\DOCS");

    EXPECT_EQ(trashRecords(), (std::vector<TrashRecord>{{"C:\\DOCS\\SUB", 0, 7}}));
    EXPECT_TRUE(seen.empty());
    compactTrash(hwndTrash);
    std::vector<std::string> listed = namesOf(openListing("C:\\DOCS\\"));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "SUB"), listed.end());
}

// A file the trash holds, replaced by a copy, left the disk: the trash lets it go, so the
// copy that took its name is listed and never deleted with the trash.
TEST_F(TrashSourceTest, AFileReplacedWhileInTheTrashLeavesIt) {
    writeHostFile(c + "/OLD/A.TXT", "old");
    ASSERT_EQ(drop(openListing("C:\\OLD\\"), {"A.TXT"}), 0);
    ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);

    transfer(openListing("C:\\DOCS\\"), {"A.TXT"}, "C:\\OLD");

    EXPECT_EQ(trashRecords(), (std::vector<TrashRecord>{{"C:\\OLD\\A.TXT", 0, 3}}));
    EXPECT_EQ(readHostFile(c + "/OLD/A.TXT"), "aaa");
}

// Two trash entries of one name would meet in the target directory, the second replacing the
// first: the drop is refused whole and both stay in the trash.
TEST_F(TrashSourceTest, EntriesOfOneNameAreRefusedBeforeAnythingChanges) {
    writeHostFile(c + "/OLD/A.TXT", "old");
    ASSERT_EQ(drop(openListing("C:\\OLD\\"), {"A.TXT"}), 0);
    trashAndSelect({"A.TXT"});
    answer({Answer::Ok});

    transferToDirectory(listBoxOf(hwndTrash), "D:\\");

    EXPECT_EQ(texts(), std::vector<std::string>{"Only one file or directory can be copied to "
                                                "D:\\A.TXT.  Nothing was copied."});
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{});
    EXPECT_EQ(sorted(trashPaths()),
              (std::vector<std::string>{"C:\\DOCS\\A.TXT", "C:\\OLD\\A.TXT"}));
    EXPECT_EQ(appSettings.trashDirty, 0);
}

// --- Two drive letters on one host tree --------------------------------------------------------

// E: reaches C:\DOCS: its files are C:'s under another name.
class OverlappingDrivesTest : public TransferBatchTest {
  protected:
    void SetUp() override {
        TransferBatchTest::SetUp();
        mapDrive('E', c + "/DOCS");
    }
};

TEST_F(OverlappingDrivesTest, ACopyIntoItselfThroughAnotherLetterIsRefused) {
    answer({Answer::Ok, Answer::Ok});

    transfer(openListing("C:\\DOCS\\"), {"SUB"}, "E:\\SUB");
    transfer(openListing("C:\\"), {"DOCS"}, "E:\\");

    EXPECT_EQ(texts(), std::vector<std::string>(2, refusal("copied")));
    EXPECT_EQ(searchNames("C:\\DOCS\\SUB\\*.*"), (std::vector<std::string>{".", "..", "X.TXT"}));
}

// Overwriting the file with itself would delete the only copy: refused before any question.
TEST_F(OverlappingDrivesTest, AFileDroppedOnItselfThroughAnotherLetterIsRefused) {
    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::Ok});

    transfer(openListing("C:\\DOCS\\"), {"A.TXT"}, "E:\\A.TXT");

    EXPECT_EQ(texts(), std::vector<std::string>{refusal("copied")});
    EXPECT_EQ(readHostFile(c + "/DOCS/A.TXT"), "aaa");
}

// A trash entry reaches its own file through another letter: no question offers to delete
// it, and the entry only leaves the trash.
TEST_F(OverlappingDrivesTest, ATrashEntryDroppedOnItsOwnFileIsNeverDeleted) {
    for (LPCSTR target : {"E:\\A.TXT", "E:\\"}) {
        ASSERT_EQ(drop(openListing("C:\\DOCS\\"), {"A.TXT"}), 0);
        ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);
        SendMessage(listBoxOf(hwndTrash), LB_SETSEL, TRUE, -1);
        appSettings.confirmPolicy = CMD_CONFIRM_ALL;
        appSettings.transferMode = CMD_MOVE;

        transferToDirectory(listBoxOf(hwndTrash), target);

        EXPECT_TRUE(seen.empty()) << target;
        EXPECT_EQ(readHostFile(c + "/DOCS/A.TXT"), "aaa") << target;
        EXPECT_EQ(trashRecords(), (std::vector<TrashRecord>{{"C:\\DOCS\\A.TXT", 0, 3}}));
        compactTrash(hwndTrash);
    }
}

// --- Memory ------------------------------------------------------------------------------------

struct BatchFault {
    const char* name;
    HeapKind heap;
    int allocation; // the n-th of that heap in the drop
    const char* message;
};

class BatchFaultTest : public TransferBatchTest, public testing::WithParamInterface<BatchFault> {};

// The source path, the destination and the selection: the drop does nothing.
TEST_P(BatchFaultTest, ADropWithoutItsBuffersDoesNothing) {
    HWND docs = openListing("C:\\DOCS\\");
    select(docs, {"A.TXT"});
    failNthMemoryOperation(GetParam().heap, MemoryOperation::Allocate, GetParam().allocation);
    answer({Answer::Ok});

    transferToDirectory(listBoxOf(docs), "D:\\");

    EXPECT_EQ(texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(searchNames("D:\\*.*"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Memory, BatchFaultTest,
    testing::Values(BatchFault{"SourcePath", HeapKind::Local, 1, "Out of Local Heap!"},
                    BatchFault{"Destination", HeapKind::Local, 2, "Out of Local Heap!"},
                    BatchFault{"Selection", HeapKind::Global, 1, "Out of global memory"}),
    [](const testing::TestParamInfo<BatchFault>& info) { return info.param.name; });

// The refusal's text cannot be had: the drop is abandoned all the same.
TEST_F(TransferBatchTest, ARefusalWithoutItsBufferStillAbandonsTheDrop) {
    HWND docs = openListing("C:\\DOCS\\");
    select(docs, {"A.TXT", "SUB"});
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 3);
    answer({Answer::Ok});

    transferToDirectory(listBoxOf(docs), "C:\\DOCS\\SUB");

    EXPECT_EQ(texts(), std::vector<std::string>{"Out of Local Heap!"});
    EXPECT_EQ(searchNames("C:\\DOCS\\SUB\\*.*"), (std::vector<std::string>{".", "..", "X.TXT"}));
}

// The continue question cannot be had: the walk stops there.
TEST_F(TransferBatchTest, AFailureWhoseQuestionCannotBeHadStopsTheWalk) {
    ASSERT_EQ(::mkfifo((c + "/DOCS/A.PIP").c_str(), 0644), 0);
    HWND docs = openListing("C:\\DOCS\\");
    select(docs, {"A.PIP", "B.TXT"});
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 3);
    answer({Answer::Ok});

    transferToDirectory(listBoxOf(docs), "D:\\");

    EXPECT_EQ(texts(), std::vector<std::string>{"Out of Local Heap!"});
    EXPECT_FALSE(hostExists(d + "/B.TXT"));
}

} // namespace

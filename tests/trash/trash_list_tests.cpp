// Collecting in the trash: the paths a drop stores, how they hide entries from the listings,
// marking and compaction, growth of the blocks, the refresh of the trash's list, and each
// failure on the way.
#include "trash/trash_fixture.h"

#include "dirwin/tree_size.h"
#include "fileops/deletion.h"
#include "fileops/trashed_paths.h"

namespace {

using namespace trash_testing;

class TrashListTest : public TrashTest {};

TEST_F(TrashListTest, CollectsFullPathsAndHidesThemFromListingsAndTreeSizes) {
    HWND docs = openListing("C:\\DOCS\\");

    EXPECT_EQ(drop(docs, {"A.TXT", "SUB"}), 0);

    std::vector<TrashRecord> expected = {{"C:\\DOCS\\A.TXT", 1, 3}, {"C:\\DOCS\\SUB", 1, 7}};
    EXPECT_EQ(trashRecords(), expected);
    EXPECT_EQ(header(hwndTrash).count, 2);
    EXPECT_EQ(header(hwndTrash).totalBytes, 10u);
    EXPECT_TRUE(hostExists(c + "/DOCS/A.TXT")); // nothing touched the disk
    EXPECT_TRUE(hostExists(c + "/DOCS/SUB/X.TXT"));

    ASSERT_EQ(refreshList(docs, nullptr), 1);
    EXPECT_EQ(namesOf(docs), (std::vector<std::string>{"..  (Parent Dir)", "B.TXT"}));
    EXPECT_EQ(treeSize("C:\\DOCS").bytes, 5u);
    EXPECT_EQ(treeSize("C:").bytes, 5u);
    EXPECT_TRUE(isInTrash(hwndTrash, "C:\\DOCS\\SUB"));
    // Exact bytes: another case or a trailing backslash is another path.
    EXPECT_FALSE(isInTrash(hwndTrash, "C:\\DOCS\\a.txt"));
    EXPECT_FALSE(isInTrash(hwndTrash, "C:\\DOCS\\SUB\\"));
    EXPECT_TRUE(seen.empty());
}

// The parent-directory entry stands for the parent of the listed directory: a bare drive
// below a root.
TEST_F(TrashListTest, TheParentEntryStandsForTheParentDirectory) {
    EXPECT_EQ(drop(openListing("C:\\DOCS\\SUB\\"), {".."}), 0);
    EXPECT_EQ(drop(openListing("C:\\DOCS\\"), {".."}), 0);

    EXPECT_EQ(trashPaths(), (std::vector<std::string>{"C:\\DOCS", "C:"}));
    EXPECT_EQ(trashRecords()[0].size, 15u); // the tree size its window computed
    EXPECT_EQ(header(hwndTrash).totalBytes, trashRecords()[0].size + trashRecords()[1].size);
}

// The parent-directory entry is the way up, not the parent itself: a window below a
// directory waiting in the trash can still go up.
TEST_F(TrashListTest, TheParentEntryStaysListedWhileTheParentIsInTheTrash) {
    drop(openListing("C:\\"), {"DOCS"});
    ASSERT_EQ(trashPaths(), std::vector<std::string>{"C:\\DOCS"});

    EXPECT_EQ(namesOf(openListing("C:\\DOCS\\SUB\\")),
              (std::vector<std::string>{"..  (Parent Dir)", "X.TXT"}));
}

TEST_F(TrashListTest, DroppingTheTrashsOwnItemsOnItDoesNothing) {
    drop(openListing("C:\\DOCS\\"), {"A.TXT"});
    ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);
    SendMessage(listBoxOf(hwndTrash), LB_SETSEL, TRUE, 0);

    EXPECT_EQ(dropSelectionOnTrash(listBoxOf(hwndTrash), hwndTrash), -1);

    EXPECT_EQ(trashPaths(), std::vector<std::string>{"C:\\DOCS\\A.TXT"});
}

// Both records of a path dropped twice are marked by one deletion and leave together.
TEST_F(TrashListTest, ThePathDroppedTwiceIsKeptTwiceMarkedTwiceAndDeletedOnce) {
    HWND docs = openListing("C:\\DOCS\\");
    drop(docs, {"A.TXT"});
    drop(docs, {"A.TXT"});
    EXPECT_EQ(trashPaths(), (std::vector<std::string>{"C:\\DOCS\\A.TXT", "C:\\DOCS\\A.TXT"}));

    appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    answer({Answer::Yes});
    EXPECT_EQ(emptyTrash(hwndTrash), 0);

    EXPECT_EQ(texts(), deleteQuestions({"C:\\DOCS\\A.TXT"})); // the second found nothing
    EXPECT_FALSE(hostExists(c + "/DOCS/A.TXT"));
    EXPECT_TRUE(trashRecords().empty());
}

// A deletion by another road marks every record of exactly its path, and only those.
TEST_F(TrashListTest, ADeletionElsewhereMarksTheRecordsOfItsPathGone) {
    HWND docs = openListing("C:\\DOCS\\");
    drop(docs, {"A.TXT", "B.TXT"});
    drop(docs, {"A.TXT"});

    markTrashEntryGone(hwndTrash, "C:\\DOCS\\b.txt");
    EXPECT_EQ(appSettings.trashDirty, 0);
    EXPECT_EQ(deleteFile("C:\\DOCS\\A.TXT"), OP_DONE);

    std::vector<TrashRecord> expected = {
        {"C:\\DOCS\\A.TXT", 0, 3}, {"C:\\DOCS\\B.TXT", 1, 5}, {"C:\\DOCS\\A.TXT", 0, 3}};
    EXPECT_EQ(trashRecords(), expected);
    EXPECT_EQ(appSettings.trashDirty, 1);
    EXPECT_EQ(header(hwndTrash).count, 3); // counted until compaction
    EXPECT_EQ(header(hwndTrash).totalBytes, 11u);
    EXPECT_TRUE(isInTrash(hwndTrash, "C:\\DOCS\\A.TXT"));
}

TEST_F(TrashListTest, CompactionKeepsTheOrderAndNamesOfTheRecordsLeft) {
    drop(openListing("C:\\DOCS\\"), {"A.TXT", "B.TXT", "SUB"});
    markTrashEntryGone(hwndTrash, "C:\\DOCS\\B.TXT");

    compactTrash(hwndTrash);

    std::vector<TrashRecord> expected = {{"C:\\DOCS\\A.TXT", 1, 3}, {"C:\\DOCS\\SUB", 1, 7}};
    EXPECT_EQ(trashRecords(), expected);
    EXPECT_EQ(header(hwndTrash).totalBytes, 10u);
    EXPECT_EQ(appSettings.trashDirty, 1); // the refresh that follows clears it
    EXPECT_FALSE(isInTrash(hwndTrash, "C:\\DOCS\\B.TXT"));
    EXPECT_TRUE(isInTrash(hwndTrash, "C:\\DOCS\\SUB"));
}

// A directory whose size is a lower bound keeps it so in the trash, and so does the trash's
// total while the directory is in it.
TEST_F(TrashListTest, ALowerBoundStaysOneInTheTrash) {
    makeUncountedChain(c + "/DOCS/SUB/CHAIN");
    drop(openListing("C:\\DOCS\\"), {"A.TXT", "SUB"});
    EXPECT_TRUE(header(hwndTrash).totalIsLowerBound);

    markTrashEntryGone(hwndTrash, "C:\\DOCS\\SUB");
    compactTrash(hwndTrash);
    EXPECT_EQ(header(hwndTrash).totalBytes, 3u);
    EXPECT_FALSE(header(hwndTrash).totalIsLowerBound);
}

// Once sorted, the table's last record holds no longer the last name, and a compaction can
// leave old names above the records kept: a new name goes after the highest-placed name of
// the table.
TEST_F(TrashListTest, LaterDropsLeaveTheNamesOfSortedAndCompactedRecordsIntact) {
    HWND docs = openListing("C:\\DOCS\\");
    drop(docs, {"A.TXT", "B.TXT"});
    appSettings.viewFlags |= VIEW_REVERSE;
    ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);
    drop(openListing("C:\\DOCS\\SUB\\"), {"X.TXT"});
    EXPECT_EQ(trashPaths(), (std::vector<std::string>{"C:\\DOCS\\B.TXT", "C:\\DOCS\\A.TXT",
                                                      "C:\\DOCS\\SUB\\X.TXT"}));

    markTrashEntryGone(hwndTrash, "C:\\DOCS\\SUB\\X.TXT");
    compactTrash(hwndTrash);
    drop(docs, {"SUB"});

    EXPECT_EQ(trashPaths(),
              (std::vector<std::string>{"C:\\DOCS\\B.TXT", "C:\\DOCS\\A.TXT", "C:\\DOCS\\SUB"}));
}

struct GrowthCase {
    const char* name;
    const char* hostDirectory; // below the drive
    const char* dosDirectory;
    int files;
};

class TrashGrowthTest : public TrashListTest, public testing::WithParamInterface<GrowthCase> {
  protected:
    // F000.TXT and on.
    static std::string fileName(int i) {
        std::string number = std::to_string(i);
        return "F" + std::string(3 - number.size(), '0') + number + ".TXT";
    }

    // A directory of that many files, two bytes each.
    static void makeFiles(const std::string& directory, int count) {
        for (int i = 0; i < count; ++i)
            writeHostFile(directory + "/" + fileName(i), "ff");
    }
    // A listing of the case's directory with every file selected.
    HWND selectEveryFile() {
        const GrowthCase& growth = GetParam();
        std::string directory = c;
        std::string rest = growth.hostDirectory;
        for (std::size_t at = 0; at != std::string::npos;) {
            std::size_t next = rest.find('/', at + 1);
            directory += rest.substr(at, next == std::string::npos ? next : next - at);
            makeHostDirectory(directory);
            at = next;
        }
        makeFiles(directory, growth.files);
        HWND window = openListing(growth.dosDirectory);
        std::vector<std::string> names;
        for (int i = 0; i < growth.files; ++i)
            names.push_back(fileName(i));
        select(window, names);
        return window;
    }

    static std::string pathOfFile(int i) { return GetParam().dosDirectory + fileName(i); }
};

// Short paths fill the table first (128 records); long ones the pool (2816 bytes) first.
TEST_P(TrashGrowthTest, GrowsTheTableAndThePoolKeepingEveryPath) {
    const GrowthCase& growth = GetParam();
    HWND window = selectEveryFile();

    EXPECT_EQ(dropSelectionOnTrash(listBoxOf(window), hwndTrash), 0);

    std::vector<std::string> paths = trashPaths();
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(growth.files));
    for (int i = 0; i < growth.files; ++i)
        EXPECT_EQ(paths[i], pathOfFile(i));
    EXPECT_EQ(header(hwndTrash).totalBytes, 2u * growth.files);
}

// The item that does not fit is not added; those before it stay, whole.
TEST_P(TrashGrowthTest, AFailedGrowthStopsTheDropAtTheItemThatDidNotFit) {
    HWND window = selectEveryFile();
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Reallocate, 1);
    answer({Answer::Ok});

    EXPECT_EQ(dropSelectionOnTrash(listBoxOf(window), hwndTrash), -1);

    EXPECT_EQ(texts(), std::vector<std::string>{"Out of Local Heap!"});
    EXPECT_EQ(seen[0].caption, "Tralo");
    std::vector<std::string> paths = trashPaths();
    ASSERT_GT(paths.size(), 0u);
    ASSERT_LT(paths.size(), static_cast<std::size_t>(GetParam().files));
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(paths[i], pathOfFile(static_cast<int>(i)));
    EXPECT_EQ(header(hwndTrash).totalBytes, 2u * paths.size());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, TrashGrowthTest,
    testing::Values(GrowthCase{"Table", "/T", "C:\\T\\", 140},
                    GrowthCase{"Pool", "/LONGNAME.DIR/LONGNAME.DIR/LONGNAME.DIR",
                               "C:\\LONGNAME.DIR\\LONGNAME.DIR\\LONGNAME.DIR\\", 140}),
    [](const testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

TEST_F(TrashListTest, RefreshSortsMeasuresAndRefillsTheList) {
    drop(openListing("C:\\DOCS\\"), {"A.TXT", "B.TXT", "SUB"});
    appSettings.sortCommand = CMD_SORT_SIZE;
    appSettings.trashDirty = 1;

    EXPECT_EQ(refreshList(hwndTrash, nullptr), 1);

    EXPECT_EQ(trashPaths(),
              (std::vector<std::string>{"C:\\DOCS\\SUB", "C:\\DOCS\\B.TXT", "C:\\DOCS\\A.TXT"}));
    ASSERT_EQ(listCount(hwndTrash), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessage(listBoxOf(hwndTrash), LB_GETITEMDATA, i, 0), hwndTrash);
    ListHeader totals = header(hwndTrash);
    EXPECT_EQ(totals.count, 3);
    EXPECT_EQ(totals.viewFlags, VIEW_DATE | VIEW_SIZE);
    EXPECT_EQ(totals.itemHeight, lineHeight);
    HDC dc = GetDC(hwndTrash);
    int longest = 12 * charWidth;
    for (const std::string& path : trashPaths()) {
        longest =
            std::max(longest, LOWORD(GetTextExtent(dc, path.c_str(), path.size())) + charWidth);
    }
    ReleaseDC(hwndTrash, dc);
    EXPECT_EQ(totals.nameWidth, longest);
    EXPECT_EQ(totals.sizeWidth, 9 * charWidth);
    EXPECT_EQ(totals.dateWidth, 19 * charWidth);
    EXPECT_EQ(totals.columnWidth,
              bitmapWidth + totals.nameWidth + totals.sizeWidth + totals.dateWidth);
    EXPECT_EQ(appSettings.trashDirty, 0);
    EXPECT_FALSE(IsIconic(hwndTrash));
}

TEST_F(TrashListTest, AnEmptyTrashMinimizesItselfOnRefresh) {
    EXPECT_EQ(refreshList(hwndTrash, nullptr), 1);
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_EQ(listCount(hwndTrash), 0);
}

// Each block the refresh locks: the list and the header keep what they showed.
TEST_F(TrashListTest, ARefreshThatCannotLockTheBlocksChangesNothing) {
    drop(openListing("C:\\DOCS\\"), {"B.TXT", "A.TXT"});
    ASSERT_EQ(refreshList(hwndTrash, nullptr), 1);
    drop(openListing("C:\\DOCS\\SUB\\"), {"X.TXT"});
    appSettings.trashDirty = 1;
    for (int lock = 1; lock <= 3; ++lock) {
        failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, lock);
        answer({Answer::Ok});
        EXPECT_EQ(refreshList(hwndTrash, nullptr), 0) << lock;
        EXPECT_EQ(listCount(hwndTrash), 2) << lock;
        EXPECT_EQ(header(hwndTrash).count, 3) << lock;
        EXPECT_EQ(appSettings.trashDirty, 1) << lock;
    }
    EXPECT_EQ(texts(), std::vector<std::string>(3, "Unable to lock memory"));
}

struct DropFault {
    const char* name;
    HeapKind heap;
    const char* message;
};

class DropFaultTest : public TrashListTest, public testing::WithParamInterface<DropFault> {};

// The path buffer (local) and the selection (global): the drop does nothing.
TEST_P(DropFaultTest, ADropWithoutItsBufferDoesNothing) {
    HWND docs = openListing("C:\\DOCS\\");
    select(docs, {"A.TXT"});
    failNthMemoryOperation(GetParam().heap, MemoryOperation::Allocate, 1);
    answer({Answer::Ok});

    EXPECT_EQ(dropSelectionOnTrash(listBoxOf(docs), hwndTrash), -1);

    EXPECT_EQ(texts(), std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(trashRecords().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Memory, DropFaultTest,
    testing::Values(DropFault{"PathBuffer", HeapKind::Local, "Out of Local Heap!"},
                    DropFault{"Selection", HeapKind::Global, "Out of global memory"}),
    [](const testing::TestParamInfo<DropFault>& info) { return info.param.name; });

// A new trash window's blocks: the index of paths speaks for the old one no more.
TEST_F(TrashListTest, ANewTrashWindowHoldsNoneOfTheOldOnesPaths) {
    drop(openListing("C:\\DOCS\\"), {"A.TXT"});
    ASSERT_TRUE(isInTrash(hwndTrash, "C:\\DOCS\\A.TXT"));
    HWND oldTrash = hwndTrash;
    hwndTrash = makeTrashWindow();

    EXPECT_FALSE(isInTrash(hwndTrash, "C:\\DOCS\\A.TXT"));
    EXPECT_TRUE(isInTrash(oldTrash, "C:\\DOCS\\A.TXT"));
    EXPECT_FALSE(isInTrash(0, "C:\\DOCS\\A.TXT"));
}

// Names above 0x7F: the trash keeps the OEM path the DOS layer gave, and the emptying deletes
// that very file.
TEST_F(TrashListTest, PathsWithCharactersBeyondAsciiAreKeptAndUsedInOem) {
    writeHostFile(c + "/DOCS/\xC3\x89T\xC3\x89.TXT", "accented"); // ÉTÉ.TXT
    HWND docs = openListing("C:\\DOCS\\");
    std::vector<std::string> names = namesOf(docs);
    ASSERT_NE(std::find(names.begin(), names.end(), "\xC9T\xC9.TXT"), names.end()); // ANSI

    EXPECT_EQ(drop(docs, {"\xC9T\xC9.TXT"}), 0);
    EXPECT_EQ(trashPaths(), std::vector<std::string>{"C:\\DOCS\\\x90T\x90.TXT"}); // OEM

    ASSERT_EQ(refreshList(docs, nullptr), 1);
    names = namesOf(docs);
    EXPECT_EQ(std::find(names.begin(), names.end(), "\xC9T\xC9.TXT"), names.end());
    EXPECT_EQ(emptyTrash(hwndTrash), 0);
    EXPECT_FALSE(hostExists(c + "/DOCS/\xC3\x89T\xC3\x89.TXT"));
    EXPECT_TRUE(hostExists(c + "/DOCS/A.TXT"));
}

} // namespace

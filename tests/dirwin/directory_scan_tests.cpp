// The directory scan of a directory window: titles and navigation, the parent-directory
// entry, sizes and totals, sort orders, table growth in a real listing, the column widths and
// the header record, and which windows refreshList rebuilds.
#include "listing_fixture.h"

#include <platform/memory_faults.h>

#include <optional>

namespace {

using dos_testing::makeHostDirectory;
using dos_testing::writeHostFile;
using listing_testing::Listed;
using listing_testing::ListingTest;

// C: holds A.TXT (10 bytes), B.TXT (20) and SUB with X (5) and DEEP\Y (7).
class ScanTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        c = mapDrive('C');
        writeHostFile(c + "/A.TXT", std::string(10, 'a'));
        writeHostFile(c + "/B.TXT", std::string(20, 'b'));
        makeHostDirectory(c + "/SUB");
        writeHostFile(c + "/SUB/X", std::string(5, 'x'));
        makeHostDirectory(c + "/SUB/DEEP");
        writeHostFile(c + "/SUB/DEEP/Y", std::string(7, 'y'));
    }

    // Returns a copy, because callers pass the temporary vector that listed() gives. A missing
    // name yields nullopt, on which value() throws and so fails the test.
    static std::optional<Listed> find(const std::vector<Listed>& entries, const std::string& name) {
        for (const Listed& entry : entries) {
            if (entry.name == name) return entry;
        }
        return std::nullopt;
    }

    // Host path of the directory mapped as C:, through which a test adds files without going
    // through the window.
    std::string c;
};

TEST_F(ScanTest, ListsTheDirectoryWithTreeSizesAndTotals) {
    HWND window = openListing("c:\\");
    EXPECT_EQ(title(window), "C:\\*.*");
    std::vector<Listed> entries = listed(window);
    ASSERT_EQ(names(window), (std::vector<std::string>{"A.TXT", "B.TXT", "SUB"}));
    EXPECT_EQ(entries[0].size, 10u);
    // A directory's size is that of its whole tree: 5 for X and 7 for DEEP\Y.
    EXPECT_EQ(entries[2].size, 12u);
    EXPECT_EQ(entries[2].attributes, DOS_ATTR_DIRECTORY);
    ListHeader summary = header(window);
    EXPECT_EQ(summary.count, 3);
    // Directories count with their trees: 10 + 20 + 12.
    EXPECT_EQ(summary.totalBytes, 42u);
    EXPECT_EQ(summary.selectedCount, 0);
    EXPECT_EQ(summary.selectedBytes, 0u);

    // One item per entry, whose data is the window that owns the tables.
    ASSERT_EQ(listBoxCount(window), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SendMessage(listBoxOf(window), LB_GETITEMDATA, static_cast<WPARAM>(i), 0),
                  static_cast<LRESULT>(window));
    }
}

TEST_F(ScanTest, TheParentEntryStandsForTheWholeParentTreeOutsideTheTotal) {
    HWND window = openListing("C:\\SUB");
    std::vector<Listed> entries = listed(window);
    ASSERT_EQ(names(window), (std::vector<std::string>{"..  (Parent Dir)", "DEEP", "X"}));
    // The parent entry carries all of C:, 10 + 20 + 12. Adding it to the total would count X and
    // DEEP a second time, so the total stays at 5 + 7.
    EXPECT_EQ(entries[0].size, 42u);
    EXPECT_EQ(entries[1].size, 7u);
    EXPECT_EQ(header(window).totalBytes, 12u);

    // The flag takes effect at the next scan. Directories, the parent entry included, then show 0,
    // and the total is left with the 5 bytes of X.
    appSettings.viewFlags |= VIEW_ONLY_FILE_SIZES;
    ASSERT_EQ(refreshList(window, nullptr), 1);
    entries = listed(window);
    EXPECT_EQ(entries[0].size, 0u);
    EXPECT_EQ(entries[1].size, 0u);
    EXPECT_EQ(header(window).totalBytes, 5u);
}

struct TitleCase {
    const char* start;
    const char* path; // nullptr: a re-scan
    const char* title;
};

// ScanTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScanTitles : public ScanTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(ScanTitles, TheTitleNamesTheDirectoryAndThePattern) {
    HWND window = openListing(GetParam().start);
    // The path is resolved from the directory the window shows, so ".." in C:\SUB\DEEP leads to
    // C:\SUB. With nullptr the same directory is read again.
    EXPECT_EQ(refreshList(window, GetParam().path), 1);
    EXPECT_EQ(title(window), GetParam().title);
}

// Titles come out in capitals and without a doubled backslash, however the path was typed. The
// text of the parent entry works as a path in its own right, just like "..".
INSTANTIATE_TEST_SUITE_P(
    Navigation, ScanTitles,
    testing::Values(TitleCase{"c:\\sub", nullptr, "C:\\SUB\\*.*"},
                    TitleCase{"C:\\", "C:\\SUB\\", "C:\\SUB\\*.*"},
                    TitleCase{"C:\\SUB\\DEEP", "..", "C:\\SUB\\*.*"},
                    TitleCase{"C:\\SUB", "..  (Parent Dir)", "C:\\*.*"},
                    TitleCase{"C:\\", "..", "C:\\*.*"}, // a root stays in the root
                    TitleCase{"C:\\SUB\\DEEP", "c:\\sub\\deep\\", "C:\\SUB\\DEEP\\*.*"}));

TEST_F(ScanTest, TheTitleKeepsThePatternOfItsScan) {
    lstrcpy(appSettings.includePattern, "*.TXT");
    HWND window = openListing("C:\\");
    EXPECT_EQ(title(window), "C:\\*.TXT");
    // Each scan takes the pattern from the settings anew, and title and list follow it together.
    // SUB does not match B*.* and drops out like A.TXT.
    lstrcpy(appSettings.includePattern, "B*.*");
    ASSERT_EQ(refreshList(window, nullptr), 1);
    EXPECT_EQ(title(window), "C:\\B*.*");
    EXPECT_EQ(names(window), (std::vector<std::string>{"B.TXT"}));
}

// Named, and listed as not read: only the way up stands under its title.
TEST_F(ScanTest, AMissingDirectoryListsOnlyTheWayUpUnderItsTitle) {
    HWND window = openListing("C:\\");
    // The answer is 1 although nothing could be read: the window has still moved to the new path
    // and been rebuilt.
    EXPECT_EQ(refreshList(window, "C:\\NOWHERE"), 1);
    EXPECT_EQ(title(window), "C:\\NOWHERE\\*.*");
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Unable to list C:\\NOWHERE.  Path not found");
    // This mark tells an unreadable directory from an empty one, since both have a total of 0.
    EXPECT_EQ(header(window).notListed, NOT_LISTED_UNREADABLE);
    EXPECT_EQ(header(window).totalBytes, 0u);
    EXPECT_EQ(names(window), std::vector<std::string>{"..  (Parent Dir)"});
}

TEST_F(ScanTest, AReScanKeepsTheFirstVisibleItemAndNavigationResetsIt) {
    // Enough entries that the list has to scroll; were they all visible, the first visible item
    // would stay 0.
    for (int i = 0; i < 400; ++i)
        writeHostFile(c + "/SUB/F" + std::to_string(i), "");
    HWND window = openListing("C:\\SUB");
    HWND listBox = listBoxOf(window);
    SendMessage(listBox, LB_SETTOPINDEX, 200, 0);
    // The list box may settle on another item than 200, so the position it reports is the one to
    // compare with.
    LRESULT top = SendMessage(listBox, LB_GETTOPINDEX, 0, 0);
    ASSERT_GT(top, 0);

    ASSERT_EQ(refreshList(window, nullptr), 1);
    EXPECT_EQ(SendMessage(listBox, LB_GETTOPINDEX, 0, 0), top);

    ASSERT_EQ(refreshList(window, "C:\\SUB\\DEEP"), 1);
    EXPECT_EQ(SendMessage(listBox, LB_GETTOPINDEX, 0, 0), 0);
    // Going back to SUB also starts at the top: the earlier position is not remembered for a
    // directory that was left.
    ASSERT_EQ(refreshList(window, ".."), 1);
    EXPECT_EQ(SendMessage(listBox, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ScanTest, AFileLargerThan4GiBIsCountedExactly) {
    // 5,368,709,120 bytes, above the 4,294,967,295 that 32 bits hold; a 32-bit sum would keep only
    // 1 GiB of it.
    constexpr std::uint64_t fiveGiB = 5ull << 30;
    writeSizedFile(c + "/SUB/HUGE.DAT", fiveGiB);
    HWND window = openListing("C:\\SUB");
    std::optional<Listed> huge = find(listed(window), "HUGE.DAT");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->size, fiveGiB);
    // The 12 bytes are X and DEEP; the parent entry adds A.TXT and B.TXT to reach 42.
    EXPECT_EQ(header(window).totalBytes, fiveGiB + 12);
    EXPECT_EQ(find(listed(window), "..  (Parent Dir)").value().size, fiveGiB + 42);

    ASSERT_EQ(refreshList(window, ".."), 1);
    EXPECT_EQ(find(listed(window), "SUB").value().size, fiveGiB + 12);
    EXPECT_EQ(header(window).totalBytes, fiveGiB + 42);
}

TEST_F(ScanTest, ASmallListingAfterALargeOneReusesTheGrownBlocks) {
    for (int i = 0; i < 300; ++i) {
        // Counting from 1000 keeps every number at four digits, so each name fills the eight
        // characters of a DOS name exactly.
        writeHostFile(c + "/SUB/DEEP/FILE" + std::to_string(1000 + i), "");
    }
    HWND window = openListing("C:\\SUB\\DEEP");
    // The sizes are noted while the blocks are large, to compare with after the three-entry
    // listing below.
    UINT tableSize = LocalSize(entryTableOf(window));
    UINT poolSize = LocalSize(namePoolOf(window));
    EXPECT_GT(tableSize, ENTRY_TABLE_STEP);
    EXPECT_GT(poolSize, NAME_POOL_SIZE);

    ASSERT_EQ(refreshList(window, ".."), 1);
    EXPECT_EQ(names(window), (std::vector<std::string>{"..  (Parent Dir)", "DEEP", "X"}));
    EXPECT_EQ(header(window).totalBytes, 12u);
    EXPECT_EQ(listBoxCount(window), 3);
    // Unchanged sizes show that a small listing does not shrink the blocks, while the count, names
    // and total above show that nothing of the old listing remains.
    EXPECT_EQ(LocalSize(entryTableOf(window)), tableSize);
    EXPECT_EQ(LocalSize(namePoolOf(window)), poolSize);
}

// The growth of a real listing: 129 entries in a root (no parent entry), left in disk order,
// whose names pass the first pool too.
TEST_F(ListingTest, AListingPastTheFirstBlocksKeepsEveryNameAtItsOffset) {
    std::string d = mapDrive('D');
    for (int i = 0; i < 129; ++i)
        writeHostFile(d + "/NAME" + std::to_string(1000 + i) + ".TXT", "");
    // Sorting could move entries away from the order in which their names were stored, and the
    // running offset below relies on that order.
    appSettings.sortCommand = CMD_SORT_NONE;
    HWND window = openListing("D:\\");
    EXPECT_GE(LocalSize(entryTableOf(window)), 2 * ENTRY_TABLE_STEP);
    EXPECT_GT(LocalSize(namePoolOf(window)), NAME_POOL_SIZE);

    std::vector<Listed> entries = listed(window);
    EXPECT_EQ(names(window), dos_testing::searchNames("D:\\*.*"));
    // Names lie packed, each followed by its terminator. NAME1000.TXT takes 12 + 1 bytes, so the
    // offsets run 0, 13, 26 and so on; a name lost or moved while the pool grew would break the
    // sequence.
    DWORD offset = 0;
    for (const Listed& entry : entries) {
        EXPECT_EQ(entry.nameOffset, offset) << entry.name;
        offset += static_cast<DWORD>(entry.name.size()) + 1;
    }
    EXPECT_EQ(listBoxCount(window), 129);
}

// Four files whose names, dates and sizes each give another order.
class SortTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        std::string c = mapDrive('C');
        makeFile(c + "/B.TXT", 300, 1999, 5, 1, 12);
        makeFile(c + "/A.TXT", 100, 2044, 1, 1, 10);
        makeFile(c + "/C.TXT", 200, 2020, 6, 15, 23);
        makeFile(c + "/D.TXT", 50, 2020, 6, 15, 1);
    }

    void makeFile(const std::string& path, std::size_t size, int year, int month, int day,
                  int hour) {
        writeHostFile(path, std::string(size, 'x'));
        // The time is set after the contents, because writing would stamp the file with the
        // present time.
        setHostTime(path, year, month, day, hour, 0);
    }

    // The settings must be in place before the window opens, as its scan reads them. The names are
    // copied out before the window is destroyed, so each call sorts in a new window.
    std::vector<std::string> sortedBy(WORD sortCommand, bool reverse) {
        appSettings.sortCommand = sortCommand;
        appSettings.viewFlags = reverse ? VIEW_REVERSE : 0;
        HWND window = openListing("C:\\");
        std::vector<std::string> result = names(window);
        DestroyWindow(window);
        return result;
    }
};

struct SortCase {
    WORD sortCommand;
    std::vector<std::string> order;
};

class SortOrders : public SortTest, public testing::WithParamInterface<SortCase> {};

TEST_P(SortOrders, SortsAndReverses) {
    std::vector<std::string> order = GetParam().order;
    EXPECT_EQ(sortedBy(GetParam().sortCommand, false), order);
    // Reversing the expected list is enough because no two files share a name, a date or a size,
    // so there are no ties.
    std::reverse(order.begin(), order.end());
    EXPECT_EQ(sortedBy(GetParam().sortCommand, true), order);
}

// Names run upwards, but sizes run from the largest down: 300, 200, 100, 50.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortOrders,
    testing::Values(SortCase{CMD_SORT_NAME, {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}},
                    // Later first: 2044 before 1999, 23:00 before 01:00 on one day.
                    SortCase{CMD_SORT_DATE, {"A.TXT", "C.TXT", "D.TXT", "B.TXT"}},
                    SortCase{CMD_SORT_SIZE, {"B.TXT", "C.TXT", "A.TXT", "D.TXT"}}));

TEST_F(SortTest, DontSortKeepsTheOrderOfTheDiskWhateverReverseSays) {
    // The same search without a window gives the disk order, which depends on the host and so
    // cannot be written out here.
    std::vector<std::string> disk = dos_testing::searchNames("C:\\*.*");
    EXPECT_EQ(sortedBy(CMD_SORT_NONE, false), disk);
    EXPECT_EQ(sortedBy(CMD_SORT_NONE, true), disk);
}

TEST_F(SortTest, ReverseNameOrderPutsTheParentEntryLast) {
    std::string e = mapDrive('E');
    makeHostDirectory(e + "/DIR");
    writeHostFile(e + "/DIR/Z.TXT", "");
    appSettings.viewFlags = VIEW_REVERSE;
    HWND window = openListing("E:\\DIR");
    // The parent entry takes part in the reversal instead of staying pinned to the top.
    EXPECT_EQ(names(window), (std::vector<std::string>{"Z.TXT", "..  (Parent Dir)"}));
}

// The header record and the column widths, measured in the list box's font.
class HeaderTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        std::string c = mapDrive('C');
        writeHostFile(c + "/I.TXT", "");
        // This one file has both the widest name and the widest size, while I.TXT has a narrow
        // name and size 0, so the widths must come from the maximum over all entries.
        writeSizedFile(c + "/WWWWWWWW.WWW", 123456789);
    }

    // Measures the text and adds one average character as the gap after the column. GetTextExtent
    // packs the width into the low word and the height into the high word.
    static WORD extentPlusChar(HWND window, LPCSTR text) {
        HDC dc = GetDC(listBoxOf(window));
        DWORD extent = GetTextExtent(dc, text, lstrlen(text));
        ReleaseDC(listBoxOf(window), dc);
        return static_cast<WORD>(LOWORD(extent) + charWidth);
    }
};

TEST_F(HeaderTest, WidthsFollowTheWidestNameAndSize) {
    appSettings.viewFlags = VIEW_SIZE | VIEW_DATE;
    HWND window = openListing("C:\\");
    ListHeader summary = header(window);
    // A column never falls below a minimum counted in average characters, twelve for a name and
    // nine for a size. The checks at the end make sure that the measured text decided here, not
    // the minimum.
    WORD nameWidth = std::max<WORD>(12 * charWidth, extentPlusChar(window, "WWWWWWWW.WWW"));
    WORD sizeWidth = std::max<WORD>(9 * charWidth, extentPlusChar(window, "123,456,789"));
    EXPECT_EQ(summary.nameWidth, nameWidth);
    EXPECT_EQ(summary.sizeWidth, sizeWidth);
    // The date column is not measured: it has a fixed width of 19 average characters.
    EXPECT_EQ(summary.dateWidth, 19 * charWidth);
    EXPECT_EQ(summary.itemHeight, lineHeight);
    EXPECT_EQ(summary.viewFlags, VIEW_SIZE | VIEW_DATE);
    // The name is wider than twelve average characters, the size than nine.
    EXPECT_GT(nameWidth, 12 * charWidth);
    EXPECT_GT(sizeWidth, 9 * charWidth);
}

TEST_F(HeaderTest, TheColumnHoldsThePictureTheNameAndTheChosenColumns) {
    // Covers neither column, each alone and both. With 0, only the picture and the name are left
    // in the expected width.
    for (WORD view : {WORD{0}, VIEW_SIZE, VIEW_DATE, WORD(VIEW_SIZE | VIEW_DATE)}) {
        appSettings.viewFlags = view;
        HWND window = openListing("C:\\");
        ListHeader summary = header(window);
        int expected = bitmapWidth + summary.nameWidth +
                       ((view & VIEW_SIZE) != 0 ? summary.sizeWidth : 0) +
                       ((view & VIEW_DATE) != 0 ? summary.dateWidth : 0);
        EXPECT_EQ(summary.columnWidth, expected) << view;
        // The record alone would not show that the list box was given the width, so the rectangle
        // of a real item is checked too.
        RECT item{};
        SendMessage(listBoxOf(window), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.right - item.left, expected) << view;
        EXPECT_EQ(item.bottom - item.top, lineHeight) << view;
        DestroyWindow(window);
    }
}

TEST_F(ScanTest, OnlyAnOpenDirectoryWindowIsScanned) {
    EXPECT_EQ(refreshList(0, nullptr), 0);
    // The frame is an existing window but of another class, so it is refused like the null handle.
    EXPECT_EQ(refreshList(hwndFrame, nullptr), 0);

    HWND window = openListing("C:\\");
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // The new file makes a scan visible: the count stays at 3 while the window is minimized and
    // reaches 4 only after it is restored and refreshed.
    writeHostFile(c + "/NEW.TXT", "");
    EXPECT_EQ(refreshList(window, nullptr), 0);
    EXPECT_EQ(header(window).count, 3);

    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(refreshList(window, nullptr), 1);
    EXPECT_EQ(header(window).count, 4);

    // A window that is gone has no class: it is no directory window, whatever was read before.
    DestroyWindow(window);
    EXPECT_EQ(refreshList(window, nullptr), 0);
    // A refused refresh is silent: none of the calls above may put up a message box.
    EXPECT_TRUE(shownBoxes.empty());
}

} // namespace

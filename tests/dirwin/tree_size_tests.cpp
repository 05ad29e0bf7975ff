// The size of a directory tree: every file below it, whatever its attributes, in 64 bits.
#include "listing_fixture.h"

#include "dirwin/tree_size.h"

#include <platform/memory_faults.h>

#include <sys/stat.h>

namespace {

using dos_testing::makeHostDirectory;
using dos_testing::writeHostFile;
using listing_testing::ListingTest;

class TreeSizeTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        c = mapDrive('C');
        makeHostDirectory(c + "/T");
        writeHostFile(c + "/T/PLAIN", std::string(3, 'p'));
        writeHostFile(c + "/T/.hidden", std::string(5, 'h'));
        writeHostFile(c + "/T/READONLY", std::string(7, 'r'));
        ::chmod((c + "/T/READONLY").c_str(), 0444);
        ASSERT_EQ(::mkfifo((c + "/T/PIPE").c_str(), 0644), 0);
        makeHostDirectory(c + "/T/A");
        makeHostDirectory(c + "/T/A/B");
        writeHostFile(c + "/T/A/B/DEEP", std::string(11, 'd'));
        makeHostDirectory(c + "/T/EMPTY");
    }

    std::string c;
};

TEST_F(TreeSizeTest, CountsEveryFileBelowWhateverItsAttributes) {
    EXPECT_EQ(treeSize("C:\\T"), 3u + 5 + 7 + 11);
    EXPECT_EQ(treeSize("C:\\T\\A"), 11u);
    EXPECT_EQ(treeSize("C:\\T\\EMPTY"), 0u);
    EXPECT_EQ(treeSize("C:\\NOWHERE"), 0u);
    // A root is named without its backslash.
    EXPECT_EQ(treeSize("C:"), 3u + 5 + 7 + 11);
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(TreeSizeTest, SumsPast4GiBExactly) {
    constexpr std::uint64_t threeGiB = 3ull << 30;
    writeSizedFile(c + "/T/A/ONE", threeGiB);
    writeSizedFile(c + "/T/A/B/TWO", threeGiB + 1);
    EXPECT_EQ(treeSize("C:\\T\\A"), 2 * threeGiB + 1 + 11);
}

TEST_F(TreeSizeTest, WithoutItsBufferTheTreeCountsNothing) {
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    EXPECT_EQ(treeSize("C:\\T"), 0u);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
}

TEST_F(TreeSizeTest, ADirectoryWithoutItsBufferCountsZeroAndTheScanGoesOn) {
    writeHostFile(c + "/FILE", std::string(2, 'f'));
    HWND window = makeDirWindow();
    // The first local allocation is the scan's own buffer, the second T's tree buffer.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 2);
    EXPECT_EQ(refreshList(window, "C:\\"), 1);
    EXPECT_EQ(names(window), (std::vector<std::string>{"FILE", "T"}));
    EXPECT_EQ(listed(window)[1].size, 0u);
    EXPECT_EQ(header(window).totalBytes, 2u);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
}

} // namespace

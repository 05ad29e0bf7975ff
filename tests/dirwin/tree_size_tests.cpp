// The size of a directory tree: every file below it, whatever its attributes, in 64 bits.
#include "listing_fixture.h"

#include "dirwin/tree_size.h"

#include <platform/memory_faults.h>

#include <sys/stat.h>

#include <optional>
#include <ostream>

// A size in a failure message: its bytes, and "or more" when they are a lower bound.
void PrintTo(const TreeSize& size, std::ostream* out) {
    *out << size.bytes << (size.complete ? " bytes" : " bytes or more");
}

namespace {

using dos_testing::makeHostChain;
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
    EXPECT_EQ(treeSize("C:\\T"), (TreeSize{3 + 5 + 7 + 11, true}));
    EXPECT_EQ(treeSize("C:\\T\\A"), (TreeSize{11, true}));
    EXPECT_EQ(treeSize("C:\\T\\EMPTY"), (TreeSize{0, true}));
    // A directory that cannot be listed is not known to be empty.
    EXPECT_EQ(treeSize("C:\\NOWHERE"), (TreeSize{0, false}));
    // A root is named without its backslash.
    EXPECT_EQ(treeSize("C:"), (TreeSize{3 + 5 + 7 + 11, true}));
    EXPECT_TRUE(shownBoxes.empty());
}

// What cannot be listed is not counted, and the size says that it is a lower bound; the
// trees beside it are still whole.
TEST_F(TreeSizeTest, AnUnreadableDirectoryMakesTheSizeALowerBound) {
    makeHostDirectory(c + "/T/LOCKED");
    writeHostFile(c + "/T/LOCKED/SECRET", std::string(13, 's'));
    ::chmod((c + "/T/LOCKED").c_str(), 0311); // enterable, not listable
    std::optional<bool> passed = dos_testing::runUnprivileged([] {
        EXPECT_EQ(treeSize("C:\\T"), (TreeSize{3 + 5 + 7 + 11, false}));
        EXPECT_EQ(treeSize("C:\\T\\A"), (TreeSize{11, true}));
        return !HasFailure();
    });
    ASSERT_TRUE(passed.has_value()) << "cannot run as an ordinary user here";
    EXPECT_TRUE(*passed);
}

// A link is a file of its own size: what it leads to is not counted, a tree it leads to not
// walked.
TEST_F(TreeSizeTest, LinksCountTheirOwnSizeAndAreNotFollowed) {
    makeHostDirectory(c + "/LINKS");
    const std::string toTree = c + "/T", toFile = c + "/T/PLAIN";
    ASSERT_EQ(::symlink(toTree.c_str(), (c + "/LINKS/TREE").c_str()), 0);
    ASSERT_EQ(::symlink(toFile.c_str(), (c + "/LINKS/FILE").c_str()), 0);
    EXPECT_EQ(treeSize("C:\\LINKS"), (TreeSize{toTree.size() + toFile.size(), true}));
}

// The count needs no DOS path to what it counts; only a tree deeper than the layer counts is a
// lower bound.
TEST_F(TreeSizeTest, ATreeDeeperThanDosPathsReachIsCountedWhole) {
    std::string chain = makeHostChain(c + "/DEEP", 300);
    writeHostFile(c + "/DEEP/D/NEAR", std::string(3, 'n'));
    writeHostFile(chain + "/BOTTOM", std::string(7, 'b'));
    EXPECT_EQ(treeSize("C:\\DEEP"), (TreeSize{3 + 7, true}));

    std::string deeper = dos_testing::makeUncountedChain(c + "/DEEPER");
    writeHostFile(c + "/DEEPER/D/NEAR", std::string(3, 'n'));
    writeHostFile(deeper + "/BOTTOM", std::string(7, 'b'));
    EXPECT_EQ(treeSize("C:\\DEEPER"), (TreeSize{3, false}));
}

TEST_F(TreeSizeTest, SumsPast4GiBExactly) {
    constexpr std::uint64_t threeGiB = 3ull << 30;
    writeSizedFile(c + "/T/A/ONE", threeGiB);
    writeSizedFile(c + "/T/A/B/TWO", threeGiB + 1);
    EXPECT_EQ(treeSize("C:\\T\\A"), (TreeSize{2 * threeGiB + 1 + 11, true}));
}

// The walk by DOS names (a drop's plan, and a tree size with something below in the trash)
// needs a buffer for each directory.
TEST_F(TreeSizeTest, WithoutItsBufferTheWalkCountsNothing) {
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    TreeCensus census{};
    census.complete = true;
    countTree("C:\\T", &census, true);
    EXPECT_EQ(census.bytes, 0u);
    EXPECT_FALSE(census.complete);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
}

} // namespace

// Each failure of the directory scan, reached by injected memory faults: its message, and
// what the window shows afterwards.
#include "listing_fixture.h"

#include <platform/memory_faults.h>

namespace {

using dos_testing::writeHostFile;
using listing_testing::ListingTest;

struct ScanFault {
    const char* name;
    MemoryOperation operation;
    int n; // the n-th such operation of the scan
    const char* message;
    const char* caption;
    bool titleSet;  // the failure comes after the title named the new directory
    bool notListed; // the entries did not fit: the header says the directory was not listed
};

void PrintTo(const ScanFault& fault, std::ostream* out) {
    *out << fault.name;
}

class ScanFailure : public ListingTest, public testing::WithParamInterface<ScanFault> {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        // C:\SMALL first, then C:\ with enough entries and names to grow both blocks. No
        // tree sizes, so every local operation of the scan is its own.
        std::string c = mapDrive('C');
        dos_testing::makeHostDirectory(c + "/SMALL");
        writeHostFile(c + "/SMALL/ONE", "1");
        for (int i = 0; i < 200; ++i)
            writeHostFile(c + "/FILE" + std::to_string(1000 + i), "ab");
        appSettings.viewFlags |= VIEW_ONLY_FILE_SIZES;
    }
};

// One entry selected, with the totals the window's header keeps for it.
void selectLastEntry(HWND window) {
    SendMessage(listBoxOf(window), LB_SETSEL, TRUE, 1);
    auto* totals = static_cast<ListHeader*>(LocalLock(listHeaderOf(window)));
    ASSERT_NE(totals, nullptr);
    totals->selectedCount = 1;
    totals->selectedBytes = 1;
    LocalUnlock(listHeaderOf(window));
}

TEST_P(ScanFailure, ShowsItsMessageAndKeepsTheWindowsBlocks) {
    const ScanFault& fault = GetParam();
    std::size_t blocksBefore = memoryBlocksInUse(HeapKind::Local);
    HWND window = openListing("C:\\SMALL");
    selectLastEntry(window);
    ListHeader before = header(window);
    ASSERT_EQ(before.count, 2);
    ASSERT_EQ(before.selectedCount, 1);

    failNthMemoryOperation(HeapKind::Local, fault.operation, fault.n);
    EXPECT_EQ(refreshList(window, "C:\\"), 0);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, fault.message);
    EXPECT_EQ(shownBoxes[0].caption, fault.caption);

    // Under the new title the window lists nothing, and its header says so: no counts or
    // selection of the old listing. Before the title changed, everything stays as it was.
    EXPECT_EQ(title(window), fault.titleSet ? "C:\\*.*" : "C:\\SMALL\\*.*");
    EXPECT_EQ(listBoxCount(window), fault.titleSet ? 0 : 2);
    ListHeader after = header(window);
    EXPECT_EQ(after.count, fault.titleSet ? 0 : before.count);
    EXPECT_EQ(after.totalBytes, fault.titleSet ? 0 : before.totalBytes);
    EXPECT_EQ(after.selectedCount, fault.titleSet ? 0 : before.selectedCount);
    EXPECT_EQ(after.selectedBytes, fault.titleSet ? 0 : before.selectedBytes);
    EXPECT_EQ(after.notListed, fault.notListed ? 1 : 0);

    // Nothing is left locked or allocated: the window frees all of its blocks.
    DestroyWindow(window);
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), blocksBefore);

    // And the next scan works again.
    window = openListing("C:\\");
    EXPECT_EQ(header(window).count, 201);
}

// The scan's local operations, in order: allocate and lock its buffer; lock the table and
// the pool; grow the pool (reallocate, lock) at the 127th name, the table at the 129th
// entry; lock the header.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScanFailure,
    testing::Values(ScanFault{"NoSearchBuffer", MemoryOperation::Allocate, 1,
                              "Unable to redisplay list.  Not enough local heap", "Error", false,
                              false},
                    ScanFault{"SearchBufferNotLocked", MemoryOperation::Lock, 1,
                              "Unable to redisplay list.  Not enough local heap", "Error", false,
                              false},
                    ScanFault{"TableNotLocked", MemoryOperation::Lock, 2, "Unable to lock memory",
                              "Error", true, false},
                    ScanFault{"PoolNotLocked", MemoryOperation::Lock, 3, "Unable to lock memory",
                              "Error", true, false},
                    ScanFault{"PoolCannotGrow", MemoryOperation::Reallocate, 1,
                              "Unable to list C:\\.  Not enough memory", "Tralo", true, true},
                    ScanFault{"GrownPoolNotLocked", MemoryOperation::Lock, 4,
                              "Unable to list C:\\.  Not enough memory", "Tralo", true, true},
                    ScanFault{"TableCannotGrow", MemoryOperation::Reallocate, 2,
                              "Unable to list C:\\.  Not enough memory", "Tralo", true, true},
                    ScanFault{"HeaderNotLocked", MemoryOperation::Lock, 6, "Unable to lock memory",
                              "Error", true, false}));

} // namespace

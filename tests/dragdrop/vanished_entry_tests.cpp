// Entries deleted behind a listing's back and dragged before the next refresh: each is named
// as gone, the drop goes on with the rest of the selection, and the source is listed again.
#include "drag_fixture.h"

#include <cstdio>

namespace {

using namespace drag_testing;

class VanishedEntryTest : public DragTest {
  protected:
    // A.TXT and B.TXT selected in the source, A.TXT then deleted on the host.
    void selectThenLoseA() {
        selectEntries(source, {"A.TXT", "B.TXT"});
        ASSERT_EQ(std::remove((d + "/SRC/A.TXT").c_str()), 0);
    }

    static std::string gone(const char* action) {
        return std::string("Unable to ") + action + " D:\\SRC\\A.TXT.  It no longer exists";
    }
};

class VanishedTransferTest : public VanishedEntryTest, public testing::WithParamInterface<WORD> {
  protected:
    void SetUp() override {
        VanishedEntryTest::SetUp();
        appSettings.transferMode = GetParam();
    }
    bool moving() const { return GetParam() == CMD_MOVE; }
    const char* action() const { return moving() ? "move" : "copy"; }
};

INSTANTIATE_TEST_SUITE_P(MoveAndCopy, VanishedTransferTest, testing::Values(CMD_MOVE, CMD_COPY),
                         [](const testing::TestParamInfo<WORD>& info) {
                             return info.param == CMD_MOVE ? "Move" : "Copy";
                         });

TEST_P(VanishedTransferTest, ADropOnAWindowNamesItAndTransfersTheRest) {
    selectThenLoseA();

    drag(entryPoint(source, "A.TXT"), {headerPoint(target)});

    EXPECT_EQ(seenTexts(), std::vector<std::string>{gone(action())});
    EXPECT_EQ(shownBoxes.at(0).caption, "Tralo");
    EXPECT_EQ(readHostFile(d + "/DST/B.TXT"), std::string(20, 'b'));
    EXPECT_FALSE(hostExists(d + "/DST/A.TXT"));
    EXPECT_EQ(hostExists(d + "/SRC/B.TXT"), !moving());
    EXPECT_TRUE(rescanned(source)) << "under copy too";
    EXPECT_FALSE(lists(source, "A.TXT"));
}

// The trash takes only what is still there, to delete it later.
TEST_F(VanishedEntryTest, ADropOnTheTrashNamesItAndCollectsTheRest) {
    selectThenLoseA();

    drag(entryPoint(source, "A.TXT"), {windowCenter(hwndTrash)});

    EXPECT_EQ(seenTexts(), std::vector<std::string>{gone("delete")});
    EXPECT_EQ(header(hwndTrash).count, 1);
    EXPECT_TRUE(hostExists(d + "/SRC/B.TXT")) << "collected, not deleted";
    EXPECT_TRUE(rescanned(source));
    EXPECT_FALSE(lists(source, "A.TXT") || lists(source, "B.TXT"));
}

// An entry of the trash deleted by other means is named when it is dragged out, and leaves
// the trash.
TEST_P(VanishedTransferTest, ATrashEntryGoneFromTheDiskLeavesTheTrash) {
    HWND trashList = trashEntries({"A.TXT", "B.TXT"});
    ASSERT_EQ(SendMessage(trashList, LB_GETCOUNT, 0, 0), 2);
    SendMessage(trashList, LB_SETSEL, TRUE, -1);
    ASSERT_EQ(std::remove((d + "/SRC/A.TXT").c_str()), 0);

    drag(itemOnScreen(trashList, 0), {headerPoint(target)});

    EXPECT_EQ(seenTexts(), std::vector<std::string>{gone(action())});
    EXPECT_TRUE(hostExists(d + "/DST/B.TXT"));
    EXPECT_EQ(header(hwndTrash).count, 0);
    EXPECT_TRUE(IsIconic(hwndTrash));
}

// Short of memory for the look, the drop goes on as before and says nothing of its own.
TEST_F(VanishedEntryTest, WithoutMemoryForTheLookTheDropGoesOnUnchecked) {
    selectThenLoseA();
    press(entryPoint(source, "B.TXT"));
    moveTo(headerPoint(target));
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    release();
    resetMemoryFaults();

    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_TRUE(hostExists(d + "/DST/B.TXT"));
}

} // namespace

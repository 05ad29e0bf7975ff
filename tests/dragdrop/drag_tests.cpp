// Dragging a selection with the mouse, from a press on a selected item to the release: the
// targets (another directory window, its entries, an icon and its title, a drive button, the
// trash), the places that refuse a drop with the Halt cursor, the focus rectangles that
// outline a target, the right click that toggles one item, and the windows rescanned after
// each drop.
#include "drag_fixture.h"

namespace {

using namespace drag_testing;

// --- Drops between directory windows ------------------------------------------------------

class TransferModeDragTest : public DragTest, public testing::WithParamInterface<WORD> {
  protected:
    bool moving() const { return GetParam() == CMD_MOVE; }
};

TEST_P(TransferModeDragTest, DropsTheSelectionOnAnotherWindowAndRescansBoth) {
    appSettings.transferMode = GetParam();
    selectEntries(source, {"A.TXT", "B.TXT"});

    press(entryPoint(source, "A.TXT"));
    EXPECT_EQ(dragState.dragging, 1);
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(selectedCount(source), 2) << "the press leaves the selection as it is";
    moveTo(headerPoint(target));
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(dragState.targetWindow, target);
    release();

    EXPECT_EQ(readHostFile(d + "/DST/A.TXT"), std::string(10, 'a'));
    EXPECT_EQ(readHostFile(d + "/DST/B.TXT"), std::string(20, 'b'));
    EXPECT_EQ(hostExists(d + "/SRC/A.TXT"), !moving());
    EXPECT_TRUE(lists(target, "A.TXT") && lists(target, "B.TXT")) << "the target is rescanned";
    EXPECT_EQ(lists(source, "A.TXT"), !moving());
    // Only a rescan loses the selection.
    EXPECT_EQ(selectedCount(source), moving() ? 0 : 2);
    EXPECT_EQ(dragState.dragging, 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(shownCursor(), arrowCursor);
    EXPECT_TRUE(shownBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(MoveAndCopy, TransferModeDragTest, testing::Values(CMD_MOVE, CMD_COPY));

} // namespace

// Dragging a selection with the mouse, from a press on a selected item to the release: the
// targets (another directory window, its entries, an icon and its title, a drive button, the
// trash), the places that refuse a drop with the Halt cursor, the focus rectangles that
// outline a target, the right click that toggles one item, and the windows rescanned after
// each drop.
#include "drag_fixture.h"

#include <platform/memory_faults.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

using namespace drag_testing;

constexpr LPCSTR PARENT_ENTRY = "..  (Parent Dir)";

class TransferModeDragTest : public DragTest, public testing::WithParamInterface<WORD> {
  protected:
    void SetUp() override {
        DragTest::SetUp();
        appSettings.transferMode = GetParam();
    }
    bool moving() const { return GetParam() == CMD_MOVE; }
};

INSTANTIATE_TEST_SUITE_P(MoveAndCopy, TransferModeDragTest, testing::Values(CMD_MOVE, CMD_COPY),
                         [](const testing::TestParamInfo<WORD>& info) {
                             return info.param == CMD_MOVE ? "Move" : "Copy";
                         });

// --- Directory windows and their entries ------------------------------------------------------

TEST_P(TransferModeDragTest, DropsTheSelectionOnAnotherWindowAndRescansBoth) {
    selectEntries(source, {"A.TXT", "B.TXT"});
    markListing(target);

    press(entryPoint(source, "A.TXT"));
    EXPECT_EQ(dragState.dragging, 0) << "no drag before the mouse moves";
    EXPECT_EQ(GetCapture(), listBoxOf(source));
    EXPECT_EQ(selectedCount(source), 2) << "the press leaves the selection as it is";
    moveTo(headerPoint(target));
    EXPECT_EQ(dragState.dragging, 1);
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(dragState.targetWindow, target);
    EXPECT_EQ(dragState.targetItem, 0);
    release();

    EXPECT_EQ(readHostFile(d + "/DST/A.TXT"), std::string(10, 'a'));
    EXPECT_EQ(readHostFile(d + "/DST/B.TXT"), std::string(20, 'b'));
    EXPECT_EQ(hostExists(d + "/SRC/A.TXT"), !moving());
    EXPECT_TRUE(rescanned(target));
    EXPECT_TRUE(lists(target, "A.TXT") && lists(target, "B.TXT"));
    // The source is read again under move only.
    EXPECT_EQ(rescanned(source), moving());
    EXPECT_EQ(lists(source, "A.TXT"), !moving());
    EXPECT_EQ(dragState.dragging, 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(shownCursor(), arrowCursor);
    EXPECT_TRUE(shownBoxes.empty());
}

struct EntryTargetCase {
    const char* entry;
    const char* arrival; // host path below D:
};

TEST_P(TransferModeDragTest, DropsIntoTheSubdirectoryOrParentEntryUnderTheMouse) {
    const EntryTargetCase cases[] = {{"SUB", "/DST/SUB/A.TXT"}, {PARENT_ENTRY, "/A.TXT"}};
    for (const EntryTargetCase& drop : cases) {
        SCOPED_TRACE(drop.entry);
        writeHostFile(d + "/SRC/A.TXT", "fresh");
        refreshList(source, nullptr);
        selectEntries(source, {"A.TXT"});
        markListing(target);

        press(entryPoint(source, "A.TXT"));
        moveTo(entryPoint(target, drop.entry));
        EXPECT_EQ(shownCursor(), programCursor("Files"));
        EXPECT_EQ(dragState.targetWindow, listBoxOf(target));
        EXPECT_EQ(dragState.targetItem, indexOf(target, drop.entry) + 1);
        release();

        EXPECT_EQ(readHostFile(d + drop.arrival), "fresh");
        EXPECT_EQ(hostExists(d + "/SRC/A.TXT"), !moving());
        EXPECT_TRUE(rescanned(target));
        EXPECT_EQ(rescanned(source), moving());
    }
    EXPECT_TRUE(shownBoxes.empty());
}

// The drop names the file itself, which is cleared after the overwrite question.
TEST_P(TransferModeDragTest, AFileEntryIsReplacedAfterTheOverwriteQuestion) {
    selectEntries(source, {"A.TXT"});
    answerNext(IDYES);

    drag(entryPoint(source, "A.TXT"), {entryPoint(target, "OLD.TXT")});

    ASSERT_EQ(seenTexts(), std::vector<std::string>{"Trying to create D:\\DST\\OLD.TXT, but it "
                                                    "already exists.  Should it be deleted?"});
    EXPECT_EQ(readHostFile(d + "/DST/OLD.TXT"), std::string(10, 'a'));
    EXPECT_EQ(hostExists(d + "/SRC/A.TXT"), !moving());
}

// An icon is a target through itself and through its title; its listing stays as it was.
TEST_P(TransferModeDragTest, DropsOnAnIconThroughTheIconOrItsTitle) {
    HWND icon = minimized(open("D:\\OTHER"));
    HWND title = iconTitleOf(icon);
    ASSERT_NE(title, 0);
    const WORD iconEntries = header(icon).count;
    const std::pair<const char*, HWND> places[] = {{"icon", icon}, {"title", title}};
    for (auto [place, window] : places) {
        SCOPED_TRACE(place);
        writeHostFile(d + "/SRC/A.TXT", place);
        refreshList(source, nullptr);
        selectEntries(source, {"A.TXT"});

        press(entryPoint(source, "A.TXT"));
        moveTo(windowCenter(window));
        EXPECT_EQ(shownCursor(), programCursor("Files"));
        EXPECT_EQ(dragState.targetWindow, icon);
        EXPECT_EQ(dragState.targetTitle, title);
        release();

        EXPECT_EQ(readHostFile(d + "/OTHER/A.TXT"), place);
        EXPECT_EQ(header(icon).count, iconEntries) << "not rescanned";
        EXPECT_TRUE(IsIconic(icon));
        EXPECT_EQ(rescanned(source), moving());
        std::remove((d + "/OTHER/A.TXT").c_str());
    }
    EXPECT_TRUE(shownBoxes.empty());
}

// --- Drive buttons ---------------------------------------------------------------------------

TEST_P(TransferModeDragTest, ADriveButtonTakesTheDropIntoItsCurrentDirectory) {
    HWND button = driveButtons['E' - 'A'];
    ASSERT_NE(button, 0);
    RECT face;
    GetClientRect(button, &face);
    const window_testing::Pixels plain = clientPixels(button, face);
    selectEntries(source, {"A.TXT", "B.TXT"});
    markListing(target);

    press(entryPoint(source, "A.TXT"));
    moveTo(windowCenter(button));
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(dragState.targetWindow, button);
    EXPECT_NE(clientPixels(button, face), plain) << "outlined";
    release();

    EXPECT_TRUE(hostExists(e + "/CUR/A.TXT"));
    EXPECT_TRUE(hostExists(e + "/CUR/B.TXT"));
    EXPECT_EQ(clientPixels(button, face), plain) << "the outline is gone";
    EXPECT_FALSE(rescanned(target));
    EXPECT_EQ(rescanned(source), moving());
}

// DOS names the current directory in OEM; the transfer takes it as a window shows it.
TEST_F(DragTest, ADriveButtonFindsACurrentDirectoryWithAnAccentedName) {
    makeHostDirectory(e + "/CAF\xC3\x89"); // CAFÉ, 0x90 in OEM
    ASSERT_TRUE(DosSetCurrentDirectory("E:\\CAF\x90"));
    selectEntries(source, {"A.TXT"});

    drag(entryPoint(source, "A.TXT"), {windowCenter(driveButtons['E' - 'A'])});

    EXPECT_TRUE(hostExists(e + "/CAF\xC3\x89/A.TXT"));
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(DragTest, ADriveThatIsNotReadyTakesNothing) {
    HWND button = driveButtons['F' - 'A'];
    ASSERT_NE(button, 0);
    selectEntries(source, {"A.TXT"});

    drag(entryPoint(source, "A.TXT"), {windowCenter(button)});

    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Unable to retrieve current directory");
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT"));
    EXPECT_TRUE(rescanned(source)) << "the source is read again under move all the same";
    EXPECT_EQ(dragState.dragging, 0);
}

// --- The trash ---------------------------------------------------------------------------------

// The source is rescanned under copy too: what the trash holds leaves every listing.
TEST_P(TransferModeDragTest, TheTrashIconCollectsTheSelection) {
    selectEntries(source, {"A.TXT", "B.TXT"});

    press(entryPoint(source, "A.TXT"));
    moveTo(windowCenter(hwndTrash));
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(dragState.targetWindow, hwndTrash);
    release();

    EXPECT_EQ(header(hwndTrash).count, 2);
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT")) << "collected, not deleted";
    EXPECT_TRUE(rescanned(source));
    EXPECT_FALSE(lists(source, "A.TXT") || lists(source, "B.TXT"));
}

TEST_F(DragTest, TheOpenTrashCollectsTheSelectionAndShowsIt) {
    trashEntries({"C.TXT"});
    ASSERT_FALSE(IsIconic(hwndTrash));

    selectEntries(source, {"A.TXT"});
    press(entryPoint(source, "A.TXT"));
    moveTo(windowCenter(listBoxOf(hwndTrash)));
    EXPECT_EQ(shownCursor(), programCursor("Files"));
    EXPECT_EQ(dragState.targetWindow, hwndTrash) << "the trash's list stands for the trash";
    release();

    EXPECT_EQ(SendMessage(listBoxOf(hwndTrash), LB_GETCOUNT, 0, 0), 2) << "refreshed";
    EXPECT_FALSE(lists(source, "A.TXT"));
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT"));
}

TEST_F(DragTest, UnderAutomaticDisposalTheTrashDeletesTheSelectionAfterTheQuestion) {
    appSettings.autoDisposal = 1;
    selectEntries(source, {"A.TXT", "B.TXT"});
    answerNext(IDYES);
    answerNext(IDNO);

    drag(entryPoint(source, "A.TXT"), {windowCenter(hwndTrash)});

    EXPECT_EQ(seenTexts(),
              (std::vector<std::string>{"Do you really want to delete D:\\SRC\\A.TXT?",
                                        "Do you really want to delete D:\\SRC\\B.TXT?"}));
    EXPECT_FALSE(hostExists(d + "/SRC/A.TXT"));
    EXPECT_TRUE(hostExists(d + "/SRC/B.TXT"));
    EXPECT_EQ(header(hwndTrash).count, 0);
    EXPECT_FALSE(lists(source, "A.TXT"));
    EXPECT_TRUE(lists(source, "B.TXT"));
}

// Entries that leave the trash are taken out of it; an emptied trash is an icon again.
TEST_F(DragTest, EntriesDraggedOutOfTheTrashLeaveIt) {
    HWND trashList = trashEntries({"A.TXT"});
    SendMessage(trashList, LB_SETSEL, TRUE, 0);

    drag(itemOnScreen(trashList, 0), {headerPoint(target)});

    EXPECT_TRUE(hostExists(d + "/DST/A.TXT"));
    EXPECT_FALSE(hostExists(d + "/SRC/A.TXT"));
    EXPECT_EQ(header(hwndTrash).count, 0);
    EXPECT_EQ(appSettings.trashDirty, 0);
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_TRUE(lists(target, "A.TXT"));
}

// --- Refusals ---------------------------------------------------------------------------------

struct RefusalCase {
    const char* place;
    std::function<POINT()> point;
};

TEST_F(DragTest, PlacesThatTakeNoDropShowHaltAndReceiveNothing) {
    HWND twin = openAt("D:\\SRC", 0, WINDOW_HEIGHT + 10, WINDOW_WIDTH, 150);
    makeHostDirectory(d + "/MANY");
    for (int i = 0; i < 40; ++i)
        writeHostFile(d + "/MANY/F" + std::to_string(i), "x");
    HWND many = openAt("D:\\MANY", WINDOW_WIDTH + 10, WINDOW_HEIGHT + 10, WINDOW_WIDTH, 150);
    leaveStripBelowRows(many);
    HWND manyList = listBoxOf(many);
    RECT manyClient;
    GetClientRect(manyList, &manyClient);
    refreshList(createFreeSpaceWindow(), nullptr);
    runUntilIdle();

    const RefusalCase cases[] = {
        {"a selected item of its own list", [&] { return entryPoint(source, "B.TXT"); }},
        {"a window of the same directory", [&] { return headerPoint(twin); }},
        {"the MDI client", [&] { return mdiClientPoint(800, 450); }},
        {"the Disk Free Space window", [&] { return windowCenter(hwndFree); }},
        {"a caption", [&] { return captionPoint(target); }},
        {"a scroll bar",
         [&] {
             RECT bar;
             GetWindowRect(manyList, &bar);
             return POINT{(bar.left + bar.right) / 2, bar.bottom - 3};
         }},
        {"list space below the last item",
         [&] {
             return onScreen(listBoxOf(target), {20, 6 * lineHeight + 2});
         }},
        {"the strip below the last whole row",
         [&] {
             return onScreen(manyList, {20, manyClient.bottom - 2});
         }},
        {"the drive bar beside the buttons",
         [&] {
             return onScreen(hwndFrame, {900, 4});
         }},
        {"the iconic Disk Free Space window", [&] { return windowCenter(minimized(hwndFree)); }},
        {"the Disk Free Space window's title", [&] { return windowCenter(iconTitleOf(hwndFree)); }},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.place);
        selectEntries(source, {"A.TXT", "B.TXT"});
        POINT point = refusal.point();

        press(entryPoint(source, "A.TXT"));
        moveTo(point);
        EXPECT_EQ(shownCursor(), programCursor("Halt"));
        EXPECT_EQ(dragState.targetWindow, 0);
        release();

        EXPECT_TRUE(hostExists(d + "/SRC/A.TXT") && hostExists(d + "/SRC/B.TXT"));
        EXPECT_TRUE(rescanned(source)) << "under move the source is read again all the same";
    }
    EXPECT_TRUE(shownBoxes.empty());
}

// A drag begins only once the mouse leaves the double-click square around the press; short
// of that, a press and release on a selected item is the list box's own click, which selects
// that item alone. After a real drag, a release on the item pressed is a drop on itself.
TEST_F(DragTest, APressOnASelectedItemIsAClickUntilTheMouseLeavesTheDoubleClickSquare) {
    const int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    ASSERT_GT(half, 0);
    struct HandCase {
        const char* what;
        int moved; // to the right of the press, in pixels, before the release
        bool dragged;
    };
    const HandCase cases[] = {
        {"pressed and released", 0, false},
        {"moved within the square", half, false},
        {"moved out of the square, released on the item", half + 1, true},
    };
    for (const HandCase& hand : cases) {
        SCOPED_TRACE(hand.what);
        shownBoxes.clear();
        selectEntries(source, {"A.TXT", "B.TXT"});
        POINT at = entryPoint(source, "A.TXT");

        press(at);
        moveTo({at.x + hand.moved, at.y});
        EXPECT_EQ(dragState.dragging, hand.dragged ? 1 : 0);
        release();

        if (hand.dragged) {
            EXPECT_EQ(seenTexts(), std::vector<std::string>{
                                       "Files or directories may not be moved to themselves."});
        } else {
            EXPECT_TRUE(shownBoxes.empty());
            EXPECT_EQ(selectedCount(source), 1);
            EXPECT_GT(SendMessage(listBoxOf(source), LB_GETSEL, indexOf(source, "A.TXT"), 0), 0);
            EXPECT_TRUE(headerShows(source, "4 Entries - 35 Bytes   1 Selected - 10 Bytes"));
        }
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_TRUE(hostExists(d + "/SRC/A.TXT") && hostExists(d + "/SRC/B.TXT"));
    }
}

// The first click of a double click on a selected directory is no drag onto itself: the
// double click opens the directory as on any other.
TEST_F(DragTest, ADoubleClickOnASelectedDirectoryOpensIt) {
    selectEntries(target, {"OLD.TXT", "SUB"});
    POINT sub = entryPoint(target, "SUB");

    doubleClickMouse(sub.x, sub.y);
    runUntilIdle();

    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_EQ(title(target), "D:\\DST\\SUB\\*.*");
}

TEST_F(DragTest, WithinTheTrashNothingIsDropped) {
    HWND trashList = trashEntries({"A.TXT"});
    SendMessage(trashList, LB_SETSEL, TRUE, 0);

    press(itemOnScreen(trashList, 0));
    moveTo(headerPoint(hwndTrash));
    EXPECT_EQ(dragState.dragging, 1);
    EXPECT_EQ(shownCursor(), programCursor("Halt")) << "the trash does not take its own entries";
    moveTo(itemOnScreen(trashList, 0));
    release();

    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_EQ(header(hwndTrash).count, 1);
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT"));
}

// --- Starting a drag -----------------------------------------------------------------------

TEST_F(DragTest, APressWithControlOrShiftOrOnAnUnselectedItemSelectsAsUsual) {
    struct PressCase {
        const char* what;
        int key; // held during the press, or 0
        const char* pressed;
        LRESULT selectedAfter;
    };
    const PressCase cases[] = {
        {"Control on a selected item", VK_CONTROL, "A.TXT", 1},
        {"Shift on a selected item", VK_SHIFT, "B.TXT", 1}, // from the anchor, B.TXT
        {"an unselected item", 0, "C.TXT", 1},
    };
    for (const PressCase& pressCase : cases) {
        SCOPED_TRACE(pressCase.what);
        selectEntries(source, {"A.TXT", "B.TXT"});
        if (pressCase.key != 0) keyDown(pressCase.key);
        press(entryPoint(source, pressCase.pressed));
        EXPECT_EQ(dragState.dragging, 0);
        release();
        if (pressCase.key != 0) keyUp(pressCase.key);

        EXPECT_EQ(selectedCount(source), pressCase.selectedAfter);
        EXPECT_FALSE(hostExists(d + "/DST/A.TXT") || hostExists(d + "/DST/C.TXT"));
    }
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(DragTest, ARightClickTogglesTheItemUnderTheMouseAlone) {
    selectEntries(source, {"A.TXT"});
    HWND list = listBoxOf(source);
    auto rightClick = [](POINT point) {
        clickMouse(point.x, point.y, VK_RBUTTON);
        runUntilIdle();
    };

    rightClick(entryPoint(source, "B.TXT"));
    EXPECT_GT(SendMessage(list, LB_GETSEL, indexOf(source, "A.TXT"), 0), 0);
    EXPECT_GT(SendMessage(list, LB_GETSEL, indexOf(source, "B.TXT"), 0), 0);
    EXPECT_TRUE(headerShows(source, "4 Entries - 35 Bytes   2 Selected - 30 Bytes"));

    rightClick(entryPoint(source, "A.TXT"));
    EXPECT_EQ(SendMessage(list, LB_GETSEL, indexOf(source, "A.TXT"), 0), 0);
    EXPECT_EQ(selectedCount(source), 1);
    EXPECT_TRUE(headerShows(source, "4 Entries - 35 Bytes   1 Selected - 20 Bytes"));

    // Below the last item nothing is toggled.
    rightClick(onScreen(list, {20, 6 * lineHeight + 2}));
    EXPECT_EQ(selectedCount(source), 1);
    EXPECT_EQ(dragState.dragging, 0);
}

// The position rule would give the first item of the next column for the strip below the
// last whole row; a press there hits no item, as the mouse's feedback counts it.
TEST_F(DragTest, APressInTheStripBelowTheLastWholeRowHitsNoItem) {
    makeHostDirectory(d + "/MANY");
    for (int i = 0; i < 40; ++i)
        writeHostFile(d + "/MANY/F" + std::to_string(i), "x");
    HWND many = openAt("D:\\MANY", 0, WINDOW_HEIGHT + 10, WINDOW_WIDTH, 150);
    leaveStripBelowRows(many);
    HWND list = listBoxOf(many);
    RECT client;
    GetClientRect(list, &client);
    const int rows = client.bottom / lineHeight;
    SendMessage(list, LB_SETSEL, TRUE, rows); // the first item of the second column
    POINT strip = onScreen(list, {20, client.bottom - 2});

    clickMouse(strip.x, strip.y, VK_RBUTTON);
    runUntilIdle();
    EXPECT_GT(SendMessage(list, LB_GETSEL, rows, 0), 0) << "not toggled";
    EXPECT_EQ(selectedCount(many), 1);

    press(strip);
    EXPECT_EQ(dragState.dragging, 0);
    release();
    EXPECT_TRUE(shownBoxes.empty());
}

// A trash list wider than its column: the position rule would map a point right of the
// column to an item further down.
TEST_F(DragTest, RightOfTheTrashListsColumnLiesNoItem) {
    writeHostFile(d + "/SRC/D.TXT", "d");
    refreshList(source, nullptr);
    HWND trashList = trashEntries({"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
    ASSERT_EQ(SendMessage(trashList, LB_GETCOUNT, 0, 0), 4);
    const int column = header(hwndTrash).columnWidth;
    // Three rows of items in a list three columns wide.
    RECT frame;
    GetWindowRect(hwndTrash, &frame);
    RECT list;
    GetClientRect(trashList, &list);
    MoveWindow(hwndTrash, 0, 0, 3 * column + (frame.right - frame.left) - (list.right - list.left),
               (frame.bottom - frame.top) - list.bottom + 3 * lineHeight, TRUE);
    runUntilIdle();
    GetClientRect(trashList, &list);
    ASSERT_EQ(list.bottom / lineHeight, 3);
    POINT beside = onScreen(trashList, {column + column / 2, lineHeight / 2});

    clickMouse(beside.x, beside.y, VK_RBUTTON);
    runUntilIdle();
    EXPECT_EQ(selectedCount(hwndTrash), 0);

    SendMessage(trashList, LB_SETSEL, TRUE, 3);
    press(beside);
    EXPECT_EQ(dragState.dragging, 0) << "no drag of the item the rule would give";
    release();
}

// --- Feedback ------------------------------------------------------------------------------

// Each target is outlined while the mouse is over it, and only then.
TEST_F(DragTest, TheTargetUnderTheMouseIsOutlinedUntilTheMouseLeavesIt) {
    HWND icon = minimized(open("D:\\OTHER"));
    HWND title = iconTitleOf(icon);
    HWND targetList = listBoxOf(target);
    // Right of the list's left edge, along which the window's outline runs.
    RECT subItem = itemRect(targetList, indexOf(target, "SUB"));
    subItem.left += 1;
    RECT strip{0, 0, WINDOW_WIDTH / 2, lineHeight};
    RECT iconArea;
    GetClientRect(icon, &iconArea);
    RECT titleArea;
    GetClientRect(title, &titleArea);
    selectEntries(source, {"A.TXT"});
    // Taken once the source is active: the icon's title shows that it is not.
    press(entryPoint(source, "A.TXT"));
    const auto subPlain = clientPixels(targetList, subItem);
    const auto stripPlain = clientPixels(target, strip);
    const auto iconPlain = clientPixels(icon, iconArea);
    const auto titlePlain = clientPixels(title, titleArea);

    moveTo(entryPoint(target, "SUB"));
    EXPECT_NE(clientPixels(targetList, subItem), subPlain);
    moveTo(headerPoint(target));
    EXPECT_EQ(clientPixels(targetList, subItem), subPlain);
    EXPECT_NE(clientPixels(target, strip), stripPlain);
    moveTo(windowCenter(title));
    EXPECT_EQ(clientPixels(target, strip), stripPlain);
    EXPECT_NE(clientPixels(icon, iconArea), iconPlain);
    EXPECT_NE(clientPixels(title, titleArea), titlePlain);
    moveTo(windowCenter(icon));
    EXPECT_NE(clientPixels(icon, iconArea), iconPlain) << "the same target: nothing changes";
    moveTo(mdiClientPoint(800, 450));
    EXPECT_EQ(clientPixels(icon, iconArea), iconPlain);
    EXPECT_EQ(clientPixels(title, titleArea), titlePlain);
    release();
}

// --- Memory ------------------------------------------------------------------------------------

// The box takes the mouse from the list, so the drag ends there rather than running on
// without it.
TEST_F(DragTest, WithoutRoomToCompareTitlesTheDragEnds) {
    selectEntries(source, {"A.TXT"});
    press(entryPoint(source, "A.TXT"));
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    moveTo(headerPoint(target));
    resetMemoryFaults();

    ASSERT_EQ(seenTexts(), std::vector<std::string>{"Out of Local Heap!"});
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    EXPECT_EQ(dragState.dragging, 0);
    EXPECT_EQ(dragState.targetWindow, 0);
    moveTo(headerPoint(target));
    release();
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT"));
    EXPECT_EQ(shownBoxes.size(), 1u);
}

TEST_F(DragTest, WithoutRoomForTheTargetPathNothingIsMoved) {
    selectEntries(source, {"A.TXT"});
    press(entryPoint(source, "A.TXT"));
    moveTo(headerPoint(target));
    // The first buffer holds the source's paths while the drop looks for entries gone from
    // the disk; the second is the target's.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 2);
    release();
    resetMemoryFaults();

    ASSERT_EQ(seenTexts(), std::vector<std::string>{"Out of local Heap!  File/Dir was not moved."});
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    EXPECT_TRUE(hostExists(d + "/SRC/A.TXT"));
    EXPECT_TRUE(rescanned(source));
    EXPECT_EQ(GetCapture(), 0);
}

} // namespace

/*
 * Checks list boxes, chiefly owner-drawn ones with extended selection, in several columns or in
 * one. The parent answers the request for the item height and draws each item by inverting it when
 * its selection changes, so a pixel tells how often an item was inverted as well as whether it is
 * selected. Lists are filled with bare data values instead of strings, 100 for the first item,
 * then 101 and so on. Most expected numbers follow from the default list: 4 rows per column, 3
 * columns in view, 20 items in 5 columns. Item rectangles depend on the scroll position, so
 * helpers ask the list for them at the moment of use.
 */
#include "user/control_test_support.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The height the parent answers. Four rows take 80 of the list's 100 pixels, and the horizontal
// scroll bar takes its share of the remaining 20.
constexpr int itemHeight = 20;
// Shared by every list of a test; notifications are told apart by window handle.
constexpr WORD listId = 2000;
// As a directory window makes its list.
constexpr DWORD columnsStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY |
                               LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN |
                               LBS_EXTENDEDSEL;
// As the trash window makes its list.
constexpr DWORD oneColumnStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL |
                                 LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NOTIFY;

class ListBoxTest : public ControlTest {
  protected:
    LRESULT parentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MEASUREITEM) {
            auto* record = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Copied before the height is filled in, so the log holds the request as the list made
            // it.
            measured.push_back(*record);
            record->itemHeight = itemHeight;
            return TRUE;
        }
        return ControlTest::parentProcedure(hwnd, message, wParam, lParam);
    }

    // 300 by 100 at 10, 10: with its scroll bar, 4 rows of 3 columns of 100 pixels.
    HWND makeList(DWORD style = columnsStyle, int items = 20, RECT rect = {10, 10, 310, 110}) {
        const HWND list =
            CreateWindow("ListBox", "", style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, listId, 1, nullptr);
        // Sent whatever the style; in a one-column list the items still span the whole client
        // width.
        SendMessage(list, LB_SETCOLUMNWIDTH, 100, 0);
        // Without strings, the last argument is the item's data itself, and an index of -1
        // appends.
        for (int i = 0; i < items; ++i)
            SendMessage(list, LB_INSERTSTRING, WPARAM(-1), 100 + i);
        runUntilIdle();
        // Drops the draws of the first painting. Notifications and measure requests stay in their
        // logs.
        draws.clear();
        return list;
    }

    // In client coordinates and relative to the current scroll position, so a rectangle is out of
    // date once the list scrolls.
    static RECT itemRect(HWND list, int index) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The item must be in view, or the point lies outside the list and a click there misses it.
    static POINT itemPoint(HWND list, int index) {
        const RECT rect = itemRect(list, index);
        return onScreen(list, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    static void clickItem(HWND list, int index, std::initializer_list<int> held = {}) {
        clickAt(itemPoint(list, index), held);
    }

    // For lists with multiple selection: others answer the count with LB_ERR, which is -1 and
    // would leave the buffer without its guard element.
    static std::vector<int> selection(HWND list) {
        const auto count = static_cast<int>(SendMessage(list, LB_GETSELCOUNT, 0, 0));
        // One element more than the count, set to a value that is no index, shows whether the list
        // wrote past the room it was given.
        std::vector<int> indices(static_cast<std::size_t>(count) + 1, -2);
        const auto written = SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(indices.data()));
        EXPECT_EQ(written, count);
        EXPECT_EQ(indices.back(), -2); // nothing written past the room given
        return {indices.begin(), indices.begin() + count};
    }

    // Both ends are included: range(2, 6) is 2, 3, 4, 5, 6.
    static std::vector<int> range(int first, int last) {
        std::vector<int> indices(static_cast<std::size_t>(last - first + 1));
        std::iota(indices.begin(), indices.end(), first);
        return indices;
    }

    static int topIndex(HWND list) {
        return static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    }

    // The item is drawn inverted, as the parent shows a selection.
    bool showsSelected(HWND list, int index) {
        // drawItem leaves the corner white, with its mark 4 pixels further in, so black there
        // means an odd number of inversions. The item must be in view.
        const RECT rect = itemRect(list, index);
        return pixel(list, rect.left, rect.top) == black;
    }

    std::vector<MEASUREITEMSTRUCT> measured;
};

TEST_F(ListBoxTest, AskingTheParentForTheItemHeightAtCreation) {
    const HWND list = makeList();
    // One request covers all twenty items, as their height is fixed.
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(measured[0].CtlID, listId);
    const RECT first = itemRect(list, 0);
    EXPECT_EQ(first.bottom - first.top, itemHeight);
    // Index 5 is column 5 / 4 = 1 and row 5 % 4 = 1, so it starts at 100, 20.
    const RECT sixth = itemRect(list, 5); // the second of the second column
    EXPECT_EQ(sixth.left, 100);
    EXPECT_EQ(sixth.top, itemHeight);
    EXPECT_EQ(sixth.right, 200);
}

TEST_F(ListBoxTest, ItemsWithoutStringsKeepTheirData) {
    const HWND list = makeList(columnsStyle, 0);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, 7), 0);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, WPARAM(-1), 9), 1);
    // Inserting 8 before the 9 gives 7, 8, 9, which the loop below checks as 7 + i.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, 8), 1);
    // With three items, index 3 would still append; 4 leaves a gap and is refused.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 4, 1), LB_ERR);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, i, 0), 7 + i);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

// Items inserted, deleted and given new data anywhere, from a few values, as runs of equal
// data meet, split and join: every item keeps what a plain array of the same changes holds.
TEST_F(ListBoxTest, ItemDataFollowsInsertionsDeletionsAndChangesAnywhere) {
    const HWND list = makeList(columnsStyle, 0);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    std::vector<LPARAM> expected;
    // A fixed seed makes every run take the same steps, so a failure can be repeated.
    std::mt19937 random(19);
    for (int step = 0; step < 3000; ++step) {
        // Just three values, so that neighbours are often equal.
        const auto value = static_cast<LPARAM>(random() % 3);
        // May equal the size, which is a valid place to insert: the end.
        const auto place = static_cast<int>(random() % (expected.size() + 1));
        // An empty list can only grow. Otherwise half of the steps insert and a quarter delete, so
        // the list gets longer over the 3000 steps.
        const int change = expected.empty() ? 0 : static_cast<int>(random() % 4);
        if (change <= 1) {
            ASSERT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(place), value), place);
            expected.insert(expected.begin() + place, value);
        } else if (change == 2) {
            // Brings a place at the very end back to an existing item: with 5 items, 5 becomes 0.
            const int gone = place % static_cast<int>(expected.size());
            SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(gone), 0);
            expected.erase(expected.begin() + gone);
        } else {
            const int changed = place % static_cast<int>(expected.size());
            SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(changed), value);
            expected[static_cast<std::size_t>(changed)] = value;
        }
    }
    // Compared first, as equal lengths make the item-by-item check below cover the whole list.
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), expected[i]) << i;
}

TEST_F(ListBoxTest, PaintingErasesTheBackgroundAndDrawsEachShownItemWhole) {
    const HWND list = makeList();
    SendMessage(list, LB_SETSEL, TRUE, 5);
    const HDC dc = GetDC(list);
    const RECT client{0, 0, 300, 100};
    // Black everywhere, so that white found under an item proves that the list erased its
    // background before asking for the draw.
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(list, dc);
    draws.clear();
    // FALSE asks for no erasing, so the white must come from the list's own painting.
    InvalidateRect(list, nullptr, FALSE);
    runUntilIdle();

    ASSERT_EQ(draws.size(), 12u); // three columns of four
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const DRAWITEMSTRUCT& record = draws[i].record;
        EXPECT_EQ(record.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(record.itemID, static_cast<int>(i));
        EXPECT_EQ(record.itemData, 100 + i);
        EXPECT_EQ(record.CtlType, ODT_LISTBOX);
        EXPECT_EQ(record.CtlID, listId);
        EXPECT_EQ(record.hwndItem, list);
        // Compared whole, not by a single bit: an unselected item must carry no other state
        // either.
        EXPECT_EQ(record.itemState, i == 5 ? ODS_SELECTED : 0u);
        EXPECT_EQ(draws[i].cornerBefore, white) << "item " << i;
        const RECT expected = itemRect(list, static_cast<int>(i));
        EXPECT_TRUE(EqualRect(&record.rcItem, &expected));
    }
    EXPECT_TRUE(showsSelected(list, 5));
    EXPECT_EQ(pixel(list, 5, 4 * itemHeight + 2), white); // the strip below the last whole row
}

// The index asked for, the list's answer, and the top index that must hold afterwards.
struct TopIndexCase {
    int asked;
    LRESULT answer;
    int top;
};

class MultiColumnTopIndex : public ListBoxTest, public testing::WithParamInterface<TopIndexCase> {};

// Twenty items in rows of four: five columns, of which three are shown.
TEST_P(MultiColumnTopIndex, StartsAtTheFirstItemOfAColumnAndStopsAtTheLastColumns) {
    const HWND list = makeList();
    // Starts from the second column, so that a refused index can be seen to leave the position
    // alone.
    SendMessage(list, LB_SETTOPINDEX, 4, 0);
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, GetParam().asked, 0), GetParam().answer);
    EXPECT_EQ(topIndex(list), GetParam().top);
    // The scroll bar counts columns, not items: top index 8 is position 2.
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), GetParam().top / 4);
    const RECT first = itemRect(list, GetParam().top);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
}

// 6 falls back to 4, the start of its column. 19 lies in the fifth column, but three columns must
// stay filled, so the top stops at the third, 8. The indices 20 and -1 are outside the list.
INSTANTIATE_TEST_SUITE_P(Cases, MultiColumnTopIndex,
                         testing::Values(TopIndexCase{0, LB_OKAY, 0}, TopIndexCase{6, LB_OKAY, 4},
                                         TopIndexCase{8, LB_OKAY, 8}, TopIndexCase{19, LB_OKAY, 8},
                                         TopIndexCase{20, LB_ERR, 4}, TopIndexCase{-1, LB_ERR, 4}));

TEST_F(ListBoxTest, ColumnWidthSetsWhereColumnsStartAndHowManyShow) {
    const HWND list = makeList();
    SendMessage(list, LB_SETCOLUMNWIDTH, 150, 0);
    const RECT fifth = itemRect(list, 4);
    EXPECT_EQ(fifth.left, 150);
    EXPECT_EQ(fifth.right, 300);
    SendMessage(list, LB_SETTOPINDEX, 19, 0);
    // The last two columns start at items 12 and 16, so the top stops at 12.
    EXPECT_EQ(topIndex(list), 12); // five columns, two shown
    int minimum = -1;
    int maximum = -1;
    GetScrollRange(list, SB_HORZ, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // The range ends at the last top column, 12 / 4, not at the last column.
    EXPECT_EQ(maximum, 3);
}

TEST_F(ListBoxTest, TheScrollBarShowsOnlyWhileColumnsAreHidden) {
    const HWND list = makeList(columnsStyle, 10); // two columns of five fit without the bar
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(client.bottom, 100);
    for (int i = 0; i < 10; ++i)
        SendMessage(list, LB_INSERTSTRING, WPARAM(-1), i);
    // Twenty items in rows of five need four columns, 400 pixels, so the bar appears and takes its
    // height from the client area.
    GetClientRect(list, &client);
    EXPECT_NE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The bar goes again although the list was created with WS_HSCROLL: the style bit follows the
    // need for it.
    EXPECT_EQ(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL, 0);
}

TEST_F(ListBoxTest, TheScrollBarMovesByColumnsAndPages) {
    const HWND list = makeList();
    RECT window;
    GetWindowRect(list, &window);
    const int barY = window.bottom - GetSystemMetrics(SM_CYHSCROLL) / 2;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    clickAt({window.right - arrow / 2, barY});
    EXPECT_EQ(topIndex(list), 4);
    clickAt({window.right - arrow - 4, barY}); // the shaft after the thumb: a page
    // A full page from 4 would pass the end, so the list stops at its last top index.
    EXPECT_EQ(topIndex(list), 8);
    clickAt({window.left + arrow / 2, barY});
    EXPECT_EQ(topIndex(list), 4);

    // The thumb, halfway along the shaft at the middle of three positions, dragged to the end.
    const int travel = (window.right - window.left) - 3 * arrow;
    // The travel is the bar's length less two arrows and a thumb as long as an arrow. Top index 4
    // is position 1 of 0 to 2, so the thumb's centre lies half the travel, plus half a thumb,
    // after the left arrow.
    const int thumb = window.left + arrow + travel / 2 + arrow / 2;
    pressMouse(thumb, barY);
    // Past the end of the shaft, so the thumb stops at the last position.
    moveMouse(window.right, barY);
    releaseMouse(window.right, barY);
    runUntilIdle();
    EXPECT_EQ(topIndex(list), 8);
}

TEST_F(ListBoxTest, OneColumnScrollsByItemsUpAndDown) {
    const HWND list = makeList(oneColumnStyle);
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 300 - GetSystemMetrics(SM_CXVSCROLL));
    const RECT first = itemRect(list, 0);
    EXPECT_EQ(first.right, client.right);
    SendMessage(list, LB_SETTOPINDEX, 18, 0);
    // 20 items less the 5 in view; here the bar counts single items.
    EXPECT_EQ(topIndex(list), 15); // five rows shown
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 15);
    SendMessage(list, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(topIndex(list), 14);
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(topIndex(list), 0);

    RECT window;
    GetWindowRect(list, &window);
    // Measured from the window's corner, because the bar lies outside the client area.
    clickAt({window.right - 4, window.bottom - 4}); // the down arrow
    EXPECT_EQ(topIndex(list), 1);
}

// A list of more items than 16 bits count, as the trash's list of a large drop: its indices,
// its scroll positions and its selection reach the last item.
TEST_F(ListBoxTest, MoreThan65535ItemsAreReachedByIndexKeysAndScrollBar) {
    constexpr int count = 70000;
    const HWND list = makeList(oneColumnStyle, 0);
    // Keeps the 70,000 insertions from each updating the display.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    EXPECT_GE(SendMessage(list, LB_INITSTORAGE, count, 0), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(SendMessage(list, LB_INSERTSTRING, WPARAM(-1), 100 + i), i);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    runUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), count);
    // The last index, 69,999, does not fit in 16 bits, so this fails if the index is cut on the
    // way.
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, count - 1, 0), 100 + count - 1);

    // Five rows shown: the last top index is count - 5, and the bar's range reaches it.
    SendMessage(list, LB_SETTOPINDEX, 69000, 0);
    EXPECT_EQ(topIndex(list), 69000);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 69000);
    int minimum = 0, maximum = 0;
    GetScrollRange(list, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, count - 5);

    // The thumb dragged from the top to the bottom of the bar, then to its middle.
    SendMessage(list, LB_SETTOPINDEX, 0, 0);
    RECT window;
    GetWindowRect(list, &window);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int barX = window.right - bar / 2;
    // At the top position the thumb sits right below the up arrow; this is its centre.
    pressMouse(barX, window.top + bar + bar / 2);
    moveMouse(barX, window.bottom);
    releaseMouse(barX, window.bottom);
    runUntilIdle();
    EXPECT_EQ(topIndex(list), count - 5);
    // The way the thumb can move: the bar less two arrows and the thumb.
    const int travel = (window.bottom - window.top) - 3 * bar;
    pressMouse(barX, window.bottom - bar - bar / 2);
    moveMouse(barX, window.bottom - bar - bar / 2 - travel / 2);
    releaseMouse(barX, window.bottom - bar - bar / 2 - travel / 2);
    runUntilIdle();
    // One pixel of the drag stands for count / travel items, so the result can only be as exact as
    // that, with one more for rounding.
    EXPECT_NEAR(topIndex(list), (count - 5) / 2.0, count / static_cast<double>(travel) + 1);

    // A click and a Shift+click past 65,535; End and Shift+Home from there.
    SendMessage(list, LB_SETTOPINDEX, 65534, 0);
    clickItem(list, 65534);
    // From the top index just set, rows 65,534 to 65,538 are in view, so both clicks land on shown
    // items, on either side of the 16-bit limit.
    clickItem(list, 65537, {VK_SHIFT});
    EXPECT_EQ(selection(list), range(65534, 65537));
    pressKeys({}, VK_END);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), count - 1);
    EXPECT_EQ(selection(list), std::vector<int>{count - 1});
    EXPECT_EQ(topIndex(list), count - 5);
    pressKeys({VK_SHIFT}, VK_HOME);
    // The anchor is the last item, where End left it, so the range back to the first takes in all
    // items.
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), count);
    EXPECT_EQ(topIndex(list), 0);
    // The index travels in the last argument, and 69,999 must arrive there uncut.
    EXPECT_EQ(SendMessage(list, LB_SETSEL, FALSE, count - 1), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, count - 1, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), count - 1);
}

TEST_F(ListBoxTest, TheWheelScrollsTheListWithTheFocus) {
    const HWND columns = makeList();
    const HWND oneColumn = makeList(oneColumnStyle, 20, {320, 10, 520, 110});
    SetFocus(columns);
    display::injectMouseWheel(50, 50, -1);
    runUntilIdle();
    // One notch towards the user moves a multi-column list by one column, four items.
    EXPECT_EQ(topIndex(columns), 4);
    SetFocus(oneColumn);
    display::injectMouseWheel(400, 50, -2);
    display::injectMouseWheel(400, 50, 1);
    runUntilIdle();
    // A notch is three items here: down 6, then up 3. The other list, now without the focus, stays
    // at 4.
    EXPECT_EQ(topIndex(oneColumn), 3);
    EXPECT_EQ(topIndex(columns), 4);
}

TEST_F(ListBoxTest, ClickShiftClickAndControlClickSelect) {
    const HWND list = makeList();
    clickItem(list, 2);
    EXPECT_EQ(selection(list), std::vector<int>{2});
    clickItem(list, 6, {VK_SHIFT});
    EXPECT_EQ(selection(list), range(2, 6));
    clickItem(list, 4, {VK_CONTROL});
    // Control+click takes item 4 out and also makes it the anchor for what follows.
    EXPECT_EQ(selection(list), (std::vector<int>{2, 3, 5, 6}));
    clickItem(list, 9, {VK_SHIFT, VK_CONTROL}); // adds the range from the new anchor
    EXPECT_EQ(selection(list), range(2, 9));
    clickItem(list, 1, {VK_SHIFT}); // a new range from the same anchor
    // Without Control the old selection goes, and the range runs from the anchor 4 back to 1.
    EXPECT_EQ(selection(list), range(1, 4));
    clickItem(list, 11);
    EXPECT_EQ(selection(list), std::vector<int>{11});
    // After so many changes, the inversions on the screen must still agree with the selection the
    // list reports.
    for (int i : {0, 5, 11})
        EXPECT_EQ(showsSelected(list, i), i == 11) << "item " << i;

    const std::vector<WORD> codes = codesFrom(list);
    // One notification for each of the six clicks, however many items a click changed.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 6);
    EXPECT_EQ(notifications.at(0).id, listId);
}

TEST_F(ListBoxTest, DraggingSelectsFromThePressToTheMouse) {
    const HWND list = makeList();
    const POINT from = itemPoint(list, 1);
    const POINT to = itemPoint(list, 6);
    pressMouse(from.x, from.y);
    moveMouse(to.x, to.y);
    releaseMouse(to.x, to.y);
    runUntilIdle();
    // Items 1 and 6 lie in different columns; the range follows the index order down the first
    // column and on, not the rectangle between the two points.
    EXPECT_EQ(selection(list), range(1, 6));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ListBoxTest, KeysMoveTheCaretAndSelect) {
    const HWND list = makeList();
    clickItem(list, 0);
    pressKeys({}, VK_DOWN);
    EXPECT_EQ(selection(list), std::vector<int>{1});
    pressKeys({VK_SHIFT}, VK_DOWN);
    pressKeys({VK_SHIFT}, VK_DOWN);
    EXPECT_EQ(selection(list), range(1, 3));
    pressKeys({}, VK_RIGHT); // the next column
    // One column to the right is four items on: 3 + 4.
    EXPECT_EQ(selection(list), std::vector<int>{7});
    pressKeys({VK_SHIFT}, VK_LEFT);
    // The plain key before moved the anchor to 7 as well, so Shift extends back from there.
    EXPECT_EQ(selection(list), range(3, 7));
    pressKeys({}, VK_END);
    EXPECT_EQ(selection(list), std::vector<int>{19});
    // The caret at 19 is brought into view with the last three columns, which start at 8.
    EXPECT_EQ(topIndex(list), 8);
    pressKeys({}, VK_HOME);
    EXPECT_EQ(selection(list), std::vector<int>{0});
    EXPECT_EQ(topIndex(list), 0);
    pressKeys({}, VK_NEXT); // a page: the three columns shown
    // Three columns of four items: 0 + 12.
    EXPECT_EQ(selection(list), std::vector<int>{12});
    pressKeys({}, VK_PRIOR);
    EXPECT_EQ(selection(list), std::vector<int>{0});

    // Control moves the caret alone; Control+Space toggles the item there.
    pressKeys({VK_CONTROL}, VK_DOWN);
    pressKeys({VK_CONTROL}, VK_DOWN);
    EXPECT_EQ(selection(list), std::vector<int>{0});
    // The caret is at 2, apart from the selection, which is still item 0.
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);
    pressKeys({VK_CONTROL}, VK_SPACE);
    EXPECT_EQ(selection(list), (std::vector<int>{0, 2}));
}

TEST_F(ListBoxTest, AChangeOfSelectionIsDrawnAsOdaSelectAlone) {
    const HWND list = makeList();
    clickItem(list, 1);
    // Takes the focus away, so the click must bring it back as well; not even that may cause a
    // full redraw.
    SetFocus(parent);
    draws.clear();
    clickItem(list, 3);

    for (const DrawRequest& draw : draws)
        EXPECT_NE(draw.record.itemAction, ODA_DRAWENTIRE);
    const std::vector<DrawRequest> selects = drawsWith(ODA_SELECT);
    ASSERT_EQ(selects.size(), 2u);
    // The old item is drawn as unselected first, then the new one as selected.
    EXPECT_EQ(selects[0].record.itemID, 1);
    EXPECT_EQ(selects[0].record.itemState & ODS_SELECTED, 0u);
    EXPECT_EQ(selects[1].record.itemID, 3);
    EXPECT_EQ(selects[1].record.itemState & ODS_SELECTED, ODS_SELECTED);
    // The parent's inversion of each change is all that shows it: the items were not drawn
    // again over it.
    EXPECT_FALSE(showsSelected(list, 1));
    EXPECT_TRUE(showsSelected(list, 3));
}

TEST_F(ListBoxTest, FocusChangesAreDrawnAsOdaFocusOnTheCaret) {
    const HWND list = makeList();
    // Selected by message, so the list has not had the focus yet and the first focus draw is still
    // to come.
    SendMessage(list, LB_SETSEL, TRUE, 0);
    draws.clear();
    SetFocus(list);
    SetFocus(parent);
    // Read without running the queue: the draws must happen inside the SetFocus calls.
    const std::vector<DrawRequest> focus = drawsWith(ODA_FOCUS);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].record.itemID, 0);
    EXPECT_EQ(focus[0].record.itemState, ODS_FOCUS | ODS_SELECTED);
    EXPECT_EQ(focus[1].record.itemState, ODS_SELECTED);
    EXPECT_EQ(draws.size(), 2u);
    EXPECT_EQ(codesFrom(list), (std::vector<WORD>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, GetSelAnswersPositiveZeroOrAnError) {
    const HWND list = makeList(columnsStyle, 3);
    SendMessage(list, LB_SETSEL, TRUE, 1);
    EXPECT_GT(SendMessage(list, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 0, 0), 0);
    // Three items end at index 2, so 3 is the first index outside.
    EXPECT_LT(SendMessage(list, LB_GETSEL, 3, 0), 0);
    EXPECT_LT(SendMessage(list, LB_GETSEL, WPARAM(-1), 0), 0);
}

TEST_F(ListBoxTest, SelectingByMessageDrawsTheChangeWithoutTellingTheParent) {
    const HWND list = makeList();
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 2), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 2), LB_OKAY); // no change, nothing drawn
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 20), LB_ERR);
    // Of the three calls before, only the first changed anything, so it alone drew.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].record.itemAction, ODA_SELECT);
    EXPECT_TRUE(showsSelected(list, 2));
    // The index -1 addresses all items at once.
    SendMessage(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 20);
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_TRUE(notifications.empty());

    // Without a multiple-selection style, both messages are errors instead of acting on the one
    // selection.
    const HWND single =
        makeList(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 3, {320, 10, 420, 110});
    EXPECT_EQ(SendMessage(single, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, NothingIsDrawnWhileRedrawingIsOff) {
    const HWND list = makeList();
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 30; ++i)
        SendMessage(list, LB_INSERTSTRING, WPARAM(-1), 500 + i);
    SendMessage(list, LB_SETSEL, TRUE, 13);
    SendMessage(list, LB_SETTOPINDEX, 13, 0);
    // Even an explicit request to repaint has to wait until redrawing is on again.
    InvalidateRect(list, nullptr, TRUE);
    runUntilIdle();
    EXPECT_TRUE(draws.empty());

    // Turning redrawing on is enough to paint the list in its new state; nothing else asks for it.
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    runUntilIdle();
    ASSERT_EQ(draws.size(), 12u);
    // Item 13 lies in the column that starts at 12, so that becomes the top. Its data is 500 + 12,
    // and its column is 12 / 4 = 3.
    EXPECT_EQ(draws[0].record.itemID, 12);
    EXPECT_EQ(draws[0].record.itemData, 512u);
    EXPECT_TRUE(showsSelected(list, 13));
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 3);
}

TEST_F(ListBoxTest, ADoubleClickTellsTheParentAfterSelecting) {
    const HWND list = makeList();
    const POINT at = itemPoint(list, 3);
    doubleClickMouse(at.x, at.y);
    runUntilIdle();
    // Being last, it tells the parent when the selection is already final.
    EXPECT_EQ(codesFrom(list).back(), LBN_DBLCLK);
    EXPECT_EQ(selection(list), std::vector<int>{3});

    const HWND quiet = makeList(columnsStyle & ~LBS_NOTIFY, 20, {10, 200, 310, 300});
    notifications.clear();
    doubleClickMouse(itemPoint(quiet, 2).x, itemPoint(quiet, 2).y);
    runUntilIdle();
    // Without LBS_NOTIFY the parent still hears of focus changes, but neither of the selection nor
    // of the double click, while selecting itself goes on as before.
    for (WORD code : codesFrom(quiet))
        EXPECT_TRUE(code == LBN_SETFOCUS || code == LBN_KILLFOCUS);
    EXPECT_EQ(selection(quiet), std::vector<int>{2});
}

// A subclass as the program's: a press on a selected item starts its own drag and the list
// never sees it.
FARPROC listProcedure = 0;

// Returning 0 keeps the press from the list, so its selection stays; all other messages, and
// presses on unselected items, go on to the saved procedure.
LRESULT dragSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        const POINT point{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))};
        // Repeats the default layout: 100-pixel columns of 4 rows. With the top at 0, the point
        // 150, 50 gives 1 * 4 + 2 = 6. A list of another shape would need other numbers.
        const int index = static_cast<int>(SendMessage(hwnd, LB_GETTOPINDEX, 0, 0)) +
                          point.x / 100 * 4 + point.y / itemHeight;
        if (SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0) return 0;
    }
    return CallWindowProc(listProcedure, hwnd, message, wParam, lParam);
}

TEST_F(ListBoxTest, ASubclassSeesEveryMessageFirst) {
    const HWND list = makeList();
    // Saved before the replacement goes in, because the subclass forwards to it from its first
    // message on.
    listProcedure = static_cast<FARPROC>(GetWindowLong(list, GWL_WNDPROC));
    SetWindowLong(list, GWL_WNDPROC, static_cast<LONG>(MakeProcInstance(dragSubclass, 1)));
    clickItem(list, 1);
    clickItem(list, 4, {VK_SHIFT});
    EXPECT_EQ(selection(list), range(1, 4));
    clickItem(list, 2); // selected: the subclass keeps the press
    // Had the list seen the press, a plain click would have cut the selection down to item 2.
    EXPECT_EQ(selection(list), range(1, 4));
    clickItem(list, 6);
    EXPECT_EQ(selection(list), std::vector<int>{6});
}

TEST_F(ListBoxTest, WithoutNoIntegralHeightTheListShrinksToWholeRows) {
    const HWND list = makeList(oneColumnStyle & ~LBS_NOINTEGRALHEIGHT, 3, {10, 10, 200, 115});
    RECT client;
    GetClientRect(list, &client);
    // 105 pixels hold five whole rows of 20, so the last 5 are given up. The three items need no
    // scroll bar.
    EXPECT_EQ(client.bottom, 100);
    const HWND loose = makeList(oneColumnStyle, 3, {210, 10, 400, 115});
    GetClientRect(loose, &client);
    EXPECT_EQ(client.bottom, 105);
}

TEST_F(ListBoxTest, ListsOfStringsSortAndGiveTheirText) {
    // Made directly, since makeList fills its lists with data values and this one holds real
    // strings.
    const HWND list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 10,
                                   10, 200, 100, parent, listId, 1, nullptr);
    for (LPCSTR text : {"pear", "Apple", "fig"}) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    char text[16];
    // The sorted order is Apple, fig, pear; the answer is the length of the text copied, without
    // its terminating zero.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, "fig");
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 5);
    runUntilIdle();
    clickItem(list, 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    pressKeys({}, VK_UP);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // The click reports the focus and then the selection; the Up key reports its change just as a
    // click does.
    EXPECT_EQ(codesFrom(list), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}));
}

} // namespace

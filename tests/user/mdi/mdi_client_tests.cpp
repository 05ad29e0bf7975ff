/*
 * Drives the MDI client window through real messages and checks the children's styles, ids, order
 * and places, plus the window list kept in the frame's menu. Most tests create documents through
 * the fixture, send the client or frame a message, and then compare the active child, the front of
 * the window order or a rectangle with what is expected. Messages that children receive are
 * observed through the recorder, either in its log or through a replaced handler. The tiling,
 * cascading and list text functions are also called directly, and their results then serve as the
 * expected places for windows arranged by message.
 */
#include "user/mdi_test_support.h"

#include "user/mdi/mdi_arrangement.h"
#include "user/mdi/mdi_icons.h"
#include "user/mdi/mdi_window_list.h"

namespace {

using MdiClientTest = MdiTest;

TEST_F(MdiClientTest, CreatesFramedChildrenWithTheirIdsAndCreationData) {
    LPARAM seenData = 0;
    RECT seenPlace{};
    // Has to be in place before the first document is created, since WM_CREATE arrives during
    // creation. Everything is still passed on to the default procedure, so creation runs its
    // normal course.
    Recorder::fallback() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE && isDocument(hwnd)) {
            const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
            const auto* mdi = static_cast<const MDICREATESTRUCT*>(creation->lpCreateParams);
            seenData = mdi->lParam;
            // Turns position and size into edges, so that {30, 40, 230, 190} comes back unchanged
            // from x 30, y 40, cx 200 and cy 150. Each creation overwrites both captured values.
            seenPlace = {mdi->x, mdi->y, mdi->x + mdi->cx, mdi->y + mdi->cy};
        }
        return defaultProcedure(hwnd, message, wParam, lParam);
    };
    const HWND first =
        createDocument("C:\\FIRST\\*.*", {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, "Doc", 0, 77);
    ASSERT_NE(first, 0);
    // Checked before the next document is created, because that one's WM_CREATE would replace the
    // value.
    EXPECT_EQ(seenData, 77);
    const HWND second = createDocument("C:\\SECOND\\*.*");
    const HWND placed = createDocument("Placed", {30, 40, 230, 190});

    EXPECT_EQ(GetParent(first), client);
    const auto style = static_cast<DWORD>(GetWindowLong(first, GWL_STYLE));
    constexpr DWORD frameStyles = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Masked first, so further style bits on the child don't matter.
    EXPECT_EQ(style & frameStyles, frameStyles);
    EXPECT_EQ(GetWindowWord(first, GWW_ID), firstChildId);
    EXPECT_EQ(GetWindowWord(second, GWW_ID), firstChildId + 1);
    EXPECT_EQ(textOf(second), "C:\\SECOND\\*.*");

    // Left to the system, each new child is a cascade step further in; three quarters big.
    RECT area;
    GetClientRect(client, &area);
    const RECT one = placeInClient(first);
    const RECT two = placeInClient(second);
    // One step is a caption plus a frame edge, enough to leave the caption of the child behind in
    // view.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(one.left, 0);
    EXPECT_EQ(two.left - one.left, step);
    EXPECT_EQ(two.top - one.top, step);
    EXPECT_EQ(one.right - one.left, area.right * 3 / 4);
    const RECT asked{30, 40, 230, 190};
    EXPECT_TRUE(EqualRect(&seenPlace, &asked));
    const RECT got = placeInClient(placed);
    EXPECT_TRUE(EqualRect(&got, &asked));

    // The newest is active, in front, and has the focus.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))), placed);
    EXPECT_EQ(hwndActive, placed);
    EXPECT_EQ(GetWindow(client, GW_CHILD), placed);
    EXPECT_EQ(GetFocus(), placed);
}

TEST_F(MdiClientTest, ActivationTellsTheChildLosingItFirst) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    ASSERT_EQ(hwndActive, second);
    // Creating the two documents already caused activations; without this the searches below could
    // find those older messages.
    Recorder::log().clear();

    SendMessage(client, WM_MDIACTIVATE, first, 0);

    const int lost = messageIndex(second, WM_MDIACTIVATE, FALSE);
    const int won = messageIndex(first, WM_MDIACTIVATE, TRUE);
    ASSERT_GE(lost, 0);
    ASSERT_GE(won, 0);
    EXPECT_LT(lost, won);
    // The child's message carries the window gaining activation in the low word and the one losing
    // it in the high word.
    EXPECT_EQ(Recorder::log()[static_cast<std::size_t>(won)].lParam, MAKELONG(first, second));
    EXPECT_EQ(hwndActive, first);
    EXPECT_GE(messageIndex(first, WM_NCACTIVATE, TRUE), 0);
    EXPECT_GE(messageIndex(second, WM_NCACTIVATE, FALSE), 0);
    EXPECT_EQ(GetWindow(client, GW_CHILD), first);
    EXPECT_EQ(GetFocus(), first);

    // A click on what shows of the other one activates it again.
    const RECT back = screenRectOf(second);
    // The second child sits a cascade step lower than the first, so a point 10 above its bottom
    // edge falls in the strip that the first child leaves uncovered.
    clickMouse(back.right - 30, back.bottom - 10);
    runUntilIdle();
    EXPECT_EQ(hwndActive, second);
    EXPECT_EQ(GetWindow(client, GW_CHILD), second);
}

TEST_F(MdiClientTest, TheChildBehindTakesOverAndIdsMoveUp) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    const HWND third = createDocument("Third");
    SendMessage(client, WM_MDIDESTROY, third, 0);
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(hwndActive, second);

    // This time an inactive child goes: the active one must stay the same, while its id drops from
    // firstChildId + 1 to firstChildId to close the gap.
    SendMessage(client, WM_MDIDESTROY, first, 0);
    EXPECT_EQ(GetWindowWord(second, GWW_ID), firstChildId);
    EXPECT_EQ(hwndActive, second);

    SendMessage(client, WM_MDIDESTROY, second, 0);
    EXPECT_EQ(hwndActive, 0);
    EXPECT_EQ(SendMessage(client, WM_MDIGETACTIVE, 0, 0), 0);
}

TEST_F(MdiClientTest, NextAndPreviousGoRoundAllChildren) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    const HWND third = createDocument("Third");
    std::vector<HWND> seen;
    // The order from the front starts as third, second, first. Each step activates the child
    // behind and leaves the previous one last, so three steps return to the third.
    for (int i = 0; i < 3; ++i) {
        SendMessage(client, WM_MDINEXT, 0, 0);
        seen.push_back(hwndActive);
    }
    EXPECT_EQ(seen, (std::vector<HWND>{second, first, third}));
    // A nonzero lParam goes the other way: from the third child back to the first, the last one
    // reached before it.
    SendMessage(client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(hwndActive, first);
}

TEST_F(MdiClientTest, TheWindowListNamesEveryChildAndChecksTheActiveOne) {
    // Counted before any child exists, so the list's own entries can be told apart: two children
    // add a separator and two items, three in all. Positions count from zero, which puts the
    // separator at ownItems itself.
    const int ownItems = GetMenuItemCount(windowMenu);
    const HWND first = createDocument("C:\\A&B\\*.*");
    const HWND second = createDocument("Second");
    ASSERT_EQ(GetMenuItemCount(windowMenu), ownItems + 3);
    EXPECT_EQ(GetMenuState(windowMenu, static_cast<UINT>(ownItems), MF_BYPOSITION) & MF_SEPARATOR,
              MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(windowMenu, ownItems + 1), firstChildId);
    // An ampersand in a title is doubled so that the menu shows it instead of taking it as a
    // mnemonic.
    EXPECT_EQ(menuText(windowMenu, ownItems + 1), "&1 C:\\A&&B\\*.*");
    EXPECT_EQ(menuText(windowMenu, ownItems + 2), "&2 Second");
    EXPECT_EQ(GetMenuState(windowMenu, firstChildId + 1, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(windowMenu, firstChildId, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // Chosen from the frame's menu, an item activates its child.
    SendMessage(frame, WM_COMMAND, firstChildId, 0);
    EXPECT_EQ(hwndActive, first);
    EXPECT_EQ(GetMenuState(windowMenu, firstChildId, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    SetWindowText(second, "Renamed");
    EXPECT_EQ(menuText(windowMenu, ownItems + 2), "&2 Renamed");
    // The remaining child moves up to number 1, leaving the separator and one item. When the last
    // child goes, the separator goes with it.
    SendMessage(client, WM_MDIDESTROY, first, 0);
    EXPECT_EQ(GetMenuItemCount(windowMenu), ownItems + 2);
    EXPECT_EQ(menuText(windowMenu, ownItems + 1), "&1 Renamed");
    SendMessage(client, WM_MDIDESTROY, second, 0);
    EXPECT_EQ(GetMenuItemCount(windowMenu), ownItems);
}

TEST_F(MdiClientTest, WindowListTextsNumberTheFirstNineAsMnemonics) {
    EXPECT_EQ(windowListText(0, "A"), "&1 A");
    EXPECT_EQ(windowListText(8, "I"), "&9 I");
    // The index counts from zero, so 9 gives the number 10, which gets no mnemonic; ampersands in
    // the title are still doubled.
    EXPECT_EQ(windowListText(9, "J&K"), "10 J&&K");
}

TEST_F(MdiClientTest, ChoosingAnIconFromTheListAsksWhetherItMayOpen) {
    const HWND icon = createDocument("Icon");
    createDocument("Other");
    ShowWindow(icon, SW_SHOWMINIMIZED);
    // Captured by reference, so changing it later changes the handler's answer without installing
    // another one.
    BOOL mayOpen = FALSE;
    Recorder::handlers()[icon] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_QUERYOPEN) return static_cast<LRESULT>(mayOpen);
        return defaultProcedure(hwnd, message, wParam, lParam);
    };
    SendMessage(frame, WM_COMMAND, firstChildId, 0);
    // A refusal of WM_QUERYOPEN stops only the restoring; the icon becomes the active child all
    // the same.
    EXPECT_EQ(hwndActive, icon);
    EXPECT_TRUE(IsIconic(icon));
    mayOpen = TRUE;
    SendMessage(frame, WM_COMMAND, firstChildId, 0);
    EXPECT_FALSE(IsIconic(icon));
}

// Rectangles that cover the area exactly, none over another.
void expectPartition(const std::vector<RECT>& rects, const RECT& area) {
    long covered = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RECT inside;
        IntersectRect(&inside, &rects[i], &area);
        EXPECT_TRUE(EqualRect(&inside, &rects[i]));
        covered +=
            static_cast<long>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            RECT common;
            // Rectangles that merely share an edge have an empty intersection, so neighbours pass.
            EXPECT_FALSE(IntersectRect(&common, &rects[i], &rects[j])) << i << " and " << j;
        }
    }
    EXPECT_EQ(covered, static_cast<long>(area.right - area.left) * (area.bottom - area.top));
}

TEST_F(MdiClientTest, TilingFillsTheAreaInColumnsOrRows) {
    struct Case {
        std::size_t count;
        WPARAM how;
        int lines;      // columns, or rows
        int inLastLine; // windows in the last of them
    };
    // Up to three windows get a line each. Beyond that, the extra ones go to the last line: five
    // make lines of 2 and 3, seven make 2, 2 and 3.
    const Case cases[] = {
        {1, MDITILE_VERTICAL, 1, 1},   {2, MDITILE_VERTICAL, 2, 1},   {3, MDITILE_VERTICAL, 3, 1},
        {4, MDITILE_VERTICAL, 2, 2},   {5, MDITILE_VERTICAL, 2, 3},   {7, MDITILE_VERTICAL, 3, 3},
        {3, MDITILE_HORIZONTAL, 3, 1}, {5, MDITILE_HORIZONTAL, 2, 3},
    };
    // Neither side divides evenly by two or three, so a tiling that dropped the leftover pixels
    // would fail the partition check.
    const RECT area{0, 0, 601, 397};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " windows, how " << c.how);
        const std::vector<RECT> rects = tileRects(area, c.count, c.how);
        ASSERT_EQ(rects.size(), c.count);
        expectPartition(rects, area);
        const bool columns = c.how == MDITILE_VERTICAL;
        std::vector<int> lineStarts;
        for (const RECT& rect : rects) {
            const int start = columns ? rect.left : rect.top;
            if (std::find(lineStarts.begin(), lineStarts.end(), start) == lineStarts.end())
                lineStarts.push_back(start);
        }
        EXPECT_EQ(static_cast<int>(lineStarts.size()), c.lines);
        // Relies on the rectangles coming line by line, so that the start found last belongs to
        // the last line.
        const int lastStart = lineStarts.back();
        EXPECT_EQ(
            std::count_if(rects.begin(), rects.end(),
                          [&](const RECT& r) { return (columns ? r.left : r.top) == lastStart; }),
            c.inLastLine);
        EXPECT_EQ(rects.front().left, 0);
        EXPECT_EQ(rects.front().top, 0);
    }
}

TEST_F(MdiClientTest, CascadeStepsDownAndStartsAgainBeforeWindowsGetSmall) {
    const RECT area{0, 0, 600, 200};
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const std::vector<RECT> three = cascadeRects(area, 3);
    EXPECT_EQ(three[2].left, 2 * step);
    EXPECT_EQ(three[2].top, 2 * step);
    EXPECT_EQ(three[2].bottom, area.bottom);
    // All three offsets must fit, so the width gives up two steps: with a step of 24, 600 - 48 =
    // 552.
    EXPECT_EQ(three[0].right - three[0].left, 600 - 2 * step);
    // 200 / 2 leaves room for five steps of 24 at most.
    const std::vector<RECT> many = cascadeRects(area, 12);
    for (const RECT& rect : many)
        EXPECT_GE(rect.bottom - rect.top, area.bottom / 2);
    // Offsets 0 to 4 reach 4 * 24 = 96, within the 100 allowed; a fifth step would need 120, so
    // the sixth window starts at the top again.
    EXPECT_EQ(many[0].top, many[5].top);
}

TEST_F(MdiClientTest, CascadeAndTileArrangeTheOpenChildrenAboveTheIcons) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    const HWND third = createDocument("Third");
    const HWND icon = createDocument("Icon");
    ShowWindow(icon, SW_SHOWMINIMIZED);
    SendMessage(client, WM_MDIACTIVATE, second, 0);
    const RECT iconBefore = placeInClient(icon);

    RECT area;
    GetClientRect(client, &area);
    // The row of icons is taken off the bottom, and the expected rectangles are computed for the
    // three open children only.
    area.bottom -= iconSlotHeight();
    SendMessage(client, WM_MDICASCADE, 0, 0);
    const std::vector<RECT> cascaded = cascadeRects(area, 3);
    // The active one ends in front, the furthest step in.
    const RECT front = placeInClient(second);
    EXPECT_TRUE(EqualRect(&front, &cascaded[2]));
    EXPECT_EQ(GetWindow(client, GW_CHILD), second);

    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    const std::vector<RECT> tiled = tileRects(area, 3, MDITILE_VERTICAL);
    const RECT left = placeInClient(second);
    // Tiling puts the active child first, whereas cascading puts it last.
    EXPECT_TRUE(EqualRect(&left, &tiled[0]));
    for (HWND hwnd : {first, second, third})
        EXPECT_LE(placeInClient(hwnd).bottom, area.bottom);
    const RECT iconAfter = placeInClient(icon);
    EXPECT_TRUE(EqualRect(&iconBefore, &iconAfter));
}

TEST_F(MdiClientTest, AClientOfAnotherHeightKeepsItsIconsAtTheBottom) {
    const HWND icon = createDocument("Icon");
    ShowWindow(icon, SW_SHOWMINIMIZED);
    RECT area;
    GetClientRect(client, &area);
    const int fromBottom = area.bottom - placeInClient(icon).top;
    MoveWindow(client, 0, 0, area.right, area.bottom - 100, TRUE);
    // Read again, because the distance has to be measured from the new bottom edge, 100 higher
    // than before.
    GetClientRect(client, &area);
    EXPECT_EQ(area.bottom - placeInClient(icon).top, fromBottom);
    // The title is a window of its own and must have moved along, still directly under the icon.
    EXPECT_EQ(placeInClient(titleOf(icon)).top, placeInClient(icon).bottom);
}

} // namespace

/*
 * Exercises MDI children through their states: minimized to icons with title windows, maximized
 * with their boxes lent to the frame's menu bar, closed, moved and sized. Documents are created in
 * an MDI client, driven by messages or injected input, and then measured in client coordinates.
 * Menu tracking and dragging run loops of their own, so their input or the steps that answer a
 * popup must be queued before the loop is entered. The title wrapping and the tracked rectangles
 * are checked as plain calculations without any window.
 */
#include "user/mdi_test_support.h"

#include "user/input/move_size_tracking.h"
#include "user/mdi/icon_title.h"
#include "user/mdi/mdi_icons.h"
#include "user/menus/menu_bar.h"
#include "user/menus/menu_popup.h"
#include "user/menus/menu_tracking.h"

namespace {

using MdiChildTest = MdiTest;

TEST_F(MdiChildTest, MinimizedAChildBecomesAnIconWithItsTitleBelowIt) {
    const HWND first = createDocument("C:\\FIRST\\*.*");
    // This stands for the content of a document window. It has to vanish with the icon and return
    // when the icon is opened.
    const HWND inner = CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, first,
                                    static_cast<HMENU>(2000), 1, nullptr);
    const HWND second = createDocument("Second");
    // Creating the documents logs messages too. Clearing the log makes sure that the WM_SIZE found
    // below comes from minimizing.
    Recorder::log().clear();

    ShowWindow(first, SW_SHOWMINIMIZED);
    ShowWindow(second, SW_SHOWMINIMIZED);

    ASSERT_TRUE(IsIconic(first));
    EXPECT_GE(messageIndex(first, WM_SIZE, SIZEICONIC), 0);
    // Slots are handed out in the order of minimizing, so the first child gets slot 0 and the
    // second slot 1.
    const RECT slot0 = iconInSlot(clientArea(), 0);
    const RECT slot1 = iconInSlot(clientArea(), 1);
    const RECT firstIcon = placeInClient(first);
    const RECT secondIcon = placeInClient(second);
    EXPECT_TRUE(EqualRect(&firstIcon, &slot0));
    EXPECT_TRUE(EqualRect(&secondIcon, &slot1));
    EXPECT_EQ(firstIcon.right - firstIcon.left, GetSystemMetrics(SM_CXICON));
    EXPECT_GT(firstIcon.bottom, clientArea().bottom - iconSlotHeight());

    // The title: a child of the client owned by its icon, right below it and centred on it.
    const HWND title = titleOf(first);
    ASSERT_NE(title, 0);
    char className[16];
    GetClassName(title, className, sizeof className);
    EXPECT_STREQ(className, "#32772");
    EXPECT_EQ(GetParent(title), client);
    EXPECT_EQ(textOf(title), "C:\\FIRST\\*.*");
    const RECT titleRect = placeInClient(title);
    EXPECT_EQ(titleRect.top, firstIcon.bottom);
    // The sum of left and right is twice the centre, which avoids halves. An icon from 20 to 52
    // gives 72 and a title from 10 to 61 gives 71; the difference of 1 is the half pixel lost to
    // an odd width.
    EXPECT_LE(std::abs((titleRect.left + titleRect.right) - (firstIcon.left + firstIcon.right)), 1);
    EXPECT_LE(titleRect.right - titleRect.left, iconSlotWidth());
    EXPECT_LE(titleRect.bottom, clientArea().bottom);

    // A walk over the client's children meets both kinds; only the titles have an owner.
    int owned = 0;
    int children = 0;
    // The conditional picks which of the two counters is raised. Code that walks the client's
    // children has to skip the owned ones, or it would take titles for documents.
    for (HWND hwnd = GetWindow(client, GW_CHILD); hwnd != 0; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        (GetWindow(hwnd, GW_OWNER) != 0 ? owned : children) += 1;
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(children, 2);

    // The icon's own children are out of the way; opened, they come back.
    EXPECT_FALSE(IsWindowVisible(inner));
    ShowWindow(first, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(inner));
    // The title is destroyed on opening, not just hidden, so a handle to it must not be kept
    // across a restore.
    EXPECT_EQ(titleOf(first), 0);
    EXPECT_FALSE(IsWindow(title));
}

TEST_F(MdiChildTest, WindowFromPointFindsTheIconAndItsTitle) {
    const HWND icon = createDocument("Icon");
    // This inner window would cover the icon's place if it still took part in the search;
    // minimized, the icon itself has to answer.
    CreateWindow("Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, icon,
                 static_cast<HMENU>(2000), 1, nullptr);
    ShowWindow(icon, SW_SHOWMINIMIZED);
    const HWND title = titleOf(icon);
    EXPECT_EQ(WindowFromPoint(middleOf(screenRectOf(icon))), icon);
    EXPECT_EQ(WindowFromPoint(middleOf(screenRectOf(title))), title);
    const POINT onIcon = middleOf(screenRectOf(icon));
    // The whole icon answers as caption, which is what lets it be dragged and double-clicked like
    // a title bar.
    EXPECT_EQ(SendMessage(icon, WM_NCHITTEST, 0, MAKELONG(onIcon.x, onIcon.y)), HTCAPTION);

    // Just above the title is the icon, just below the icon the title.
    RECT titleClient;
    GetClientRect(title, &titleClient);
    // Row -1 of the title's client area is the last row of the icon. The middle column is used
    // because the title may be wider than the icon.
    POINT above{titleClient.right / 2, -1};
    ClientToScreen(title, &above);
    EXPECT_EQ(WindowFromPoint(above), icon);
    RECT iconClient;
    GetClientRect(icon, &iconClient);
    // The bottom of the client area is already the first row past the icon, and the added 1 goes
    // one row further into the title.
    POINT below{iconClient.right / 2, iconClient.bottom + 1};
    ClientToScreen(icon, &below);
    EXPECT_EQ(WindowFromPoint(below), title);
}

TEST_F(MdiChildTest, OpeningAnIconAsksItWmQueryOpen) {
    struct Case {
        bool onTitle;
        BOOL answer;
    };
    // The icon and its title must behave alike, so each is tried with both answers.
    for (const Case c :
         {Case{false, FALSE}, Case{false, TRUE}, Case{true, FALSE}, Case{true, TRUE}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.onTitle ? "title" : "icon") << ", answer " << c.answer);
        const HWND child = createDocument("Child", {20, 30, 320, 230});
        ShowWindow(child, SW_SHOWMINIMIZED);
        int asked = 0;
        Recorder::handlers()[child] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            // Everything else goes to the MDI child's default procedure, without which the child
            // would neither minimize nor open.
            if (message != WM_QUERYOPEN) return defaultProcedure(hwnd, message, wParam, lParam);
            ++asked;
            return static_cast<LRESULT>(c.answer);
        };
        const POINT at = middleOf(screenRectOf(c.onTitle ? titleOf(child) : child));
        doubleClickMouse(at.x, at.y);
        runUntilIdle();
        EXPECT_EQ(asked, 1);
        // The child stays an icon exactly when the answer was FALSE. The comparisons turn both
        // BOOL values into bool first.
        EXPECT_EQ(IsIconic(child) != FALSE, c.answer == FALSE);
        if (c.answer) {
            const RECT back = placeInClient(child);
            const RECT before{20, 30, 320, 230};
            EXPECT_TRUE(EqualRect(&back, &before));
            EXPECT_EQ(titleOf(child), 0);
            EXPECT_EQ(hwndActive, child);
        } else {
            EXPECT_NE(titleOf(child), 0);
        }
        // The handler refers to variables of this round, so the child has to be gone before they
        // are. It also frees the icon's place for the next round.
        SendMessage(client, WM_MDIDESTROY, child, 0);
    }
}

TEST_F(MdiChildTest, IconsAreDraggedAndKeepTheirPlaceUntilArranged) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    ShowWindow(first, SW_SHOWMINIMIZED);
    ShowWindow(second, SW_SHOWMINIMIZED);
    const RECT slot0 = iconInSlot(clientArea(), 0);

    // Dragged by the icon, and by the title, which follows it.
    const POINT from = middleOf(screenRectOf(first));
    // The icon moves by exactly the distance the mouse covers: 200 to the right and 150 up.
    dragMouse(from, {from.x + 200, from.y - 150});
    RECT moved = placeInClient(first);
    EXPECT_EQ(moved.left, slot0.left + 200);
    EXPECT_EQ(moved.top, slot0.top - 150);
    EXPECT_EQ(placeInClient(titleOf(first)).top, moved.bottom);
    const POINT onTitle = middleOf(screenRectOf(titleOf(second)));
    // Here the title is what the mouse holds, and the icon must come along, 200 above its slot,
    // with the title still right below it.
    dragMouse(onTitle, {onTitle.x + 30, onTitle.y - 200});
    EXPECT_EQ(placeInClient(titleOf(second)).top, placeInClient(second).bottom);
    EXPECT_EQ(placeInClient(second).top, iconInSlot(clientArea(), 1).top - 200);

    // Opened and minimized again, an icon goes back to where it was.
    ShowWindow(first, SW_RESTORE);
    ShowWindow(first, SW_SHOWMINIMIZED);
    // The place the icon was dragged to is remembered through the restore, so it does not fall
    // back to slot 0.
    const RECT again = placeInClient(first);
    EXPECT_TRUE(EqualRect(&again, &moved));

    // Arranging drops the dragged places and puts the icons back into their slots, titles
    // included.
    SendMessage(client, WM_MDIICONARRANGE, 0, 0);
    const RECT arrangedFirst = placeInClient(first);
    const RECT arrangedSecond = placeInClient(second);
    const RECT slot1 = iconInSlot(clientArea(), 1);
    EXPECT_TRUE(EqualRect(&arrangedFirst, &slot0));
    EXPECT_TRUE(EqualRect(&arrangedSecond, &slot1));
    EXPECT_EQ(placeInClient(titleOf(second)).top, slot1.bottom);
}

TEST_F(MdiChildTest, AnIconShowsItsClassIconOrWhatItsWindowPaints) {
    // This child's class leaves the icon to the window, so its own painting shows. The other child
    // has a class icon, which wins over whatever its handler paints.
    const HWND selfIcon = createDocument("Self", {CW_USEDEFAULT, 0, 0, 0}, "SelfIcon");
    const HWND classIcon = createDocument("Class");
    // Painting as if open, as a directory window does: the class icon is what shows.
    Recorder::handlers()[classIcon] = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT) return defaultProcedure(hwnd, message, wParam, lParam);
        PAINTSTRUCT paint;
        const HDC hdc = BeginPaint(hwnd, &paint);
        FillRect(hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &paint);
        return LRESULT{0};
    };
    ShowWindow(selfIcon, SW_SHOWMINIMIZED);
    ShowWindow(classIcon, SW_SHOWMINIMIZED);
    runUntilIdle();
    const POINT self = middleOf(screenRectOf(selfIcon));
    EXPECT_EQ(screenAt(self.x, self.y), selfIconColour);

    // If the handler's black showed, all the pixels would be black: 1024 for an icon of 32 by 32.
    // The checks ask for some background, some other colours and less than half black.
    const RECT icon = screenRectOf(classIcon);
    int background = 0;
    int black = 0;
    for (int y = icon.top; y < icon.bottom; ++y) {
        for (int x = icon.left; x < icon.right; ++x) {
            background += screenAt(x, y) == GetSysColor(COLOR_APPWORKSPACE) ? 1 : 0;
            black += screenAt(x, y) == RGB(0, 0, 0) ? 1 : 0;
        }
    }
    const int pixels = (icon.right - icon.left) * (icon.bottom - icon.top);
    EXPECT_GT(background, 0);              // around the picture
    EXPECT_LT(background + black, pixels); // and the picture's own colours
    EXPECT_LT(black, pixels / 2);
}

TEST_F(MdiChildTest, IconTitlesWrapAtBlanksBackslashesAndDots) {
    // Every character is 10 wide here, so a width of 90 holds nine characters and the breaks can
    // be counted by hand.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(wrapIconTitle("Trash", 90, width), Lines{"Trash"});
    // "C:\WINDOWS\" has eleven characters and breaks after the first backslash. "SYSTEM\*." has
    // exactly nine and still fits, which leaves the last star on its own line.
    EXPECT_EQ(wrapIconTitle("C:\\WINDOWS\\SYSTEM\\*.*", 90, width),
              (Lines{"C:\\", "WINDOWS\\", "SYSTEM\\*.", "*"}));
    // The blank at a break belongs to neither line. A word without any place to break, as in the
    // next case, is cut wherever the width ends.
    EXPECT_EQ(wrapIconTitle("Disk Free Space", 90, width), (Lines{"Disk Free", "Space"}));
    EXPECT_EQ(wrapIconTitle("ABCDEFGHIJKL", 50, width), (Lines{"ABCDE", "FGHIJ", "KL"}));
    EXPECT_EQ(wrapIconTitle("", 50, width), Lines{});
}

TEST_F(MdiChildTest, AnActiveIconShowsAllOfItsTitleOnOneLine) {
    const HWND longTitle = createDocument("C:\\A VERY\\LONG PATH\\OF MANY\\PARTS\\*.*");
    const HWND other = createDocument("Other");
    ShowWindow(longTitle, SW_SHOWMINIMIZED);
    // Activating the other child makes the icon inactive, so its title is wrapped to the slot
    // width and cut to a limited number of lines.
    SendMessage(client, WM_MDIACTIVATE, other, 0);
    const RECT inactive = placeInClient(titleOf(longTitle));
    EXPECT_EQ(inactive.bottom - inactive.top, iconTitleHeight(inactiveTitleLines));
    EXPECT_LE(inactive.right - inactive.left, iconSlotWidth());

    SendMessage(client, WM_MDIACTIVATE, longTitle, 0);
    const RECT active = placeInClient(titleOf(longTitle));
    EXPECT_EQ(active.bottom - active.top, iconTitleHeight(1));
    // The whole path on one line is more than two slots wide. Centred on an icon in the first slot
    // it would start left of the client, so it is pushed back inside.
    EXPECT_GT(active.right - active.left, 2 * iconSlotWidth());
    EXPECT_GE(active.left, 0); // kept within the client, though the icon is at its left
    EXPECT_EQ(active.top, placeInClient(longTitle).bottom);
}

TEST_F(MdiChildTest, MaximizedAChildSharesTheFramesMenuBarAndTitle) {
    const HWND first = createDocument("First");
    const HWND second = createDocument("Second");
    const HMENU bar = GetMenu(frame);
    const int items = GetMenuItemCount(bar);
    SendMessage(second, WM_SYSCOMMAND, SC_MAXIMIZE, 0);

    ASSERT_TRUE(IsZoomed(second));
    // WM_MDIGETACTIVE returns the active child in the low word and whether it is maximized in the
    // high word.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))), 1);
    RECT inside;
    // The child's client area fills the MDI client completely, which means that its border and
    // caption lie outside and are clipped.
    GetClientRect(second, &inside);
    EXPECT_EQ(inside.right, clientArea().right);
    EXPECT_EQ(inside.bottom, clientArea().bottom);
    POINT origin{0, 0};
    ClientToScreen(second, &origin);
    ScreenToClient(client, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    // One item is added in front and one at the end, so the frame's own items move up by one while
    // a child is maximized. With four of its own, they sit at 1 to 4 and the restore box at 5.
    ASSERT_EQ(GetMenuItemCount(bar), items + 2);
    const HMENU lent = GetSubMenu(bar, 0);
    ASSERT_NE(lent, 0);
    // Only the number of items is compared: the lent menu has to match the child's system menu in
    // length.
    EXPECT_EQ(GetMenuItemCount(lent), GetMenuItemCount(GetSystemMenu(second, FALSE)));
    EXPECT_EQ(GetMenuItemID(bar, items + 1), SC_RESTORE);
    EXPECT_EQ(textOf(frame), "Frame - [Second]");

    // The next one activated takes the maximized place over.
    SendMessage(client, WM_MDIACTIVATE, first, 0);
    EXPECT_TRUE(IsZoomed(first));
    EXPECT_FALSE(IsZoomed(second));
    // The lent items are exchanged and not added again, so the count must stay the same when the
    // maximized child changes.
    EXPECT_EQ(GetMenuItemCount(bar), items + 2);
    EXPECT_EQ(textOf(frame), "Frame - [First]");

    // The Restore of the menu bar reaches the child through the frame.
    SendMessage(frame, WM_COMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(first));
    EXPECT_EQ(GetMenuItemCount(bar), items);
    // With the item in front removed, the window menu is back at its usual position.
    EXPECT_EQ(GetSubMenu(bar, 3), windowMenu);
    EXPECT_EQ(textOf(frame), "Frame");
}

// A child whose frame has no maximize box is never maximized in another's place: activated, it
// has the maximized one restored.
TEST_F(MdiChildTest, AChildWithoutAMaximizeBoxRestoresTheMaximizedOne) {
    const HWND fixed = createDocument("Fixed");
    // The style bit is cleared after creation, so the decision has to read the current style at
    // the moment of activation.
    SetWindowLong(fixed, GWL_STYLE, GetWindowLong(fixed, GWL_STYLE) & ~WS_MAXIMIZEBOX);
    const HWND second = createDocument("Second");
    const HMENU bar = GetMenu(frame);
    const int items = GetMenuItemCount(bar);
    SendMessage(second, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(second));

    SendMessage(client, WM_MDIACTIVATE, fixed, 0);
    EXPECT_EQ(hwndActive, fixed);
    EXPECT_FALSE(IsZoomed(fixed));
    EXPECT_FALSE(IsZoomed(second));
    // Restoring the other child must also take the lent items and the bracketed title back, though
    // nobody asked that child to restore.
    EXPECT_EQ(GetMenuItemCount(bar), items);
    EXPECT_EQ(textOf(frame), "Frame");
}

// A maximized child's boxes in the frame's menu bar, worked with the mouse and the keys. Each
// time a menu waits with a popup open, the popup is noted and the next step acts on it.
class MaximizedBoxesTest : public MdiTest {
  protected:
    // The menu and the place of a popup are noted while it is open, because its window no longer
    // exists when the loop has returned.
    struct Dropped {
        HMENU menu;
        RECT place;
    };

    void SetUp() override {
        MdiTest::SetUp();
        child = createDocument("Child");
        SendMessage(client, WM_MDIMAXIMIZE, child, 0);
        runUntilIdle();
        // WM_ENTERIDLE goes to the window that owns the menu loop. Frame and child both get the
        // handler, so a popup is noticed whichever of them that is.
        for (HWND owner : {frame, child}) {
            Recorder::handlers()[owner] = [this](HWND hwnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
                // A zero lParam means that no popup is open, as when only the bar is selected;
                // such an idle must not use up a step.
                if (message == WM_ENTERIDLE && lParam != 0 && !whenIdle.empty()) {
                    const HWND popup = static_cast<HWND>(lParam);
                    RECT place;
                    GetWindowRect(popup, &place);
                    dropped.push_back({popupMenuOf(popup), place});
                    // The step is copied and taken off the list before it runs. If it led to
                    // another idle message, the same step would otherwise run twice, and erasing
                    // it while it ran would destroy it.
                    const std::function<void(HWND)> step = whenIdle.front();
                    whenIdle.erase(whenIdle.begin());
                    step(popup);
                }
                return defaultProcedure(hwnd, message, wParam, lParam);
            };
        }
    }

    // While a child is maximized, the first cell is its system menu box and the last its restore
    // box. The cells are measured anew on each call because the bar changes with the child's
    // state.
    static RECT barCell(bool last) {
        const std::vector<RECT> cells = menuBarCellsOnScreen(frame);
        return last ? cells.back() : cells.front();
    }

    HWND child = 0;
    // One step is used for each idle message with a popup, in the order given.
    std::vector<std::function<void(HWND)>> whenIdle;
    std::vector<Dropped> dropped;
};

TEST_F(MaximizedBoxesTest, AClickOnTheSystemMenuBoxDropsTheChildsMenuAndOnTheRestoreBoxRestores) {
    const HMENU bar = GetMenu(frame);
    const HMENU lent = GetSubMenu(bar, 0);
    const RECT box = barCell(false);
    const int frameItems = GetMenuItemCount(bar) - 2;
    // The step has to be in place before the click, since the menu's loop runs inside
    // runProgramLoop and waits there for an answer. Item 3 is Minimize, after Restore, Move and
    // Size.
    whenIdle.push_back([](HWND popup) {
        const RECT minimize = popupItemOnScreen(popup, 3);
        clickMouse(minimize.left + 8, (minimize.top + minimize.bottom) / 2);
    });
    const POINT onBox = middleOf(box);
    clickMouse(onBox.x, onBox.y);
    runProgramLoop();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].menu, lent);
    EXPECT_EQ(dropped[0].place.left, box.left); // below the picture, as below a bar item
    EXPECT_EQ(dropped[0].place.top, box.bottom);
    EXPECT_TRUE(IsIconic(child)); // its Minimize reached the child

    SendMessage(client, WM_MDIMAXIMIZE, child, 0);
    // The icon has to be maximized and the bar rebuilt before the restore box can be measured for
    // the second click.
    runUntilIdle();
    const POINT onRestore = middleOf(barCell(true));
    clickMouse(onRestore.x, onRestore.y);
    runProgramLoop();
    EXPECT_FALSE(IsZoomed(child));
    EXPECT_FALSE(IsIconic(child));
    EXPECT_EQ(GetMenuItemCount(bar), frameItems);
}

TEST_F(MaximizedBoxesTest, TheKeysReachBothBoxes) {
    // Alt and minus drops the child's system menu from its box in the bar, as a click does.
    const HMENU lent = GetSubMenu(GetMenu(frame), 0);
    int selectedOnTheBar = -1;
    whenIdle.push_back([&](HWND) {
        // The selection is read while the popup is open, because it is gone once the menu has
        // closed.
        selectedOnTheBar = selectedBarItem(frame);
        pressKey('N'); // Mi&nimize
    });
    keyDown(VK_MENU);
    pressKey(VK_OEM_MINUS);
    keyUp(VK_MENU);
    runProgramLoop();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].menu, lent);
    EXPECT_EQ(dropped[0].place.top, barCell(false).bottom);
    EXPECT_EQ(selectedOnTheBar, 0);
    EXPECT_TRUE(IsIconic(child));

    // F10 selects the system menu box first; Left goes round to the restore box.
    SendMessage(client, WM_MDIMAXIMIZE, child, 0);
    runUntilIdle();
    // No popup opens on this way, so the three keys can simply be queued; the bar's loop takes
    // them one after the other.
    pressKey(VK_F10);
    pressKey(VK_LEFT);
    pressKey(VK_RETURN);
    runProgramLoop();
    EXPECT_FALSE(IsZoomed(child));
    EXPECT_FALSE(IsIconic(child));
}

TEST_F(MdiChildTest, AClosedMaximizedChildGivesTheFrameItsMenuBack) {
    const HWND only = createDocument("Only");
    const HMENU bar = GetMenu(frame);
    const int items = GetMenuItemCount(bar);
    SendMessage(client, WM_MDIMAXIMIZE, only, 0);
    // The child is destroyed while still maximized, with no restore before it, so destroying has
    // to take the lent items back by itself.
    SendMessage(client, WM_MDIDESTROY, only, 0);
    EXPECT_EQ(GetMenuItemCount(bar), items);
    EXPECT_EQ(textOf(frame), "Frame");
}

TEST_F(MdiChildTest, TheSystemMenuIsTheMdiChildsAndTakesDeletions) {
    const HWND trash = createDocument("Trash");
    const HWND free = createDocument("Disk Free Space");
    const HMENU menu = GetSystemMenu(trash, FALSE);
    // The zeros stand for the separators, whose item id is 0.
    const std::vector<UINT> ids{SC_RESTORE, SC_MOVE,  SC_SIZE, SC_MINIMIZE,  SC_MAXIMIZE,
                                0,          SC_CLOSE, 0,       SC_NEXTWINDOW};
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(i)), ids[i]) << i;
    EXPECT_EQ(menuText(menu, 6), "&Close\tCtrl+F4");
    EXPECT_EQ(menuText(menu, 8), "Nex&t\tCtrl+F6");

    // Removing the separator first shifts Close from 6 to 5, so Close is then deleted by command.
    // Seven of nine items remain, and position 5 now holds the separator that was at 7.
    DeleteMenu(menu, 5, MF_BYPOSITION);
    DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    // A state of -1 is the answer for an item that does not exist.
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(menu, 5), 0u); // the separator before Next

    const HMENU freeMenu = GetSystemMenu(free, FALSE);
    DeleteMenu(freeMenu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(freeMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    // Each child has its own system menu. Nine less two is seven; a menu shared with the other
    // child would be down to five.
    EXPECT_EQ(GetMenuItemCount(freeMenu), 7);
    EXPECT_EQ(GetMenuState(freeMenu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MdiChildTest, ControlF4ClosesTheActiveChildThroughItsOwnProcedure) {
    const HWND keeps = createDocument("Keeps");
    // The document created last is the active one, so the first Control and F4 goes to this child
    // and the next to the one that stays.
    const HWND goes = createDocument("Goes");
    int closeRequests = 0;
    Recorder::handlers()[keeps] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLOSE) {
            ++closeRequests;
            return static_cast<LRESULT>(0); // as a directory window may refuse
        }
        return defaultProcedure(hwnd, message, wParam, lParam);
    };
    keyDown(VK_CONTROL);
    pressKey(VK_F4);
    keyUp(VK_CONTROL);
    runProgramLoop();
    EXPECT_FALSE(IsWindow(goes));
    EXPECT_EQ(hwndActive, keeps);

    keyDown(VK_CONTROL);
    pressKey(VK_F4);
    keyUp(VK_CONTROL);
    runProgramLoop();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(IsWindow(keeps));
    // An index of -1 means that the message was never logged. The key is used up before dispatch,
    // so the child sees only the close request.
    EXPECT_EQ(messageIndex(keeps, WM_KEYDOWN, VK_F4), -1); // the key was the MDI's
}

TEST_F(MdiChildTest, ControlF6GoesToTheNextChildAndAltMinusToTheSystemMenu) {
    const HWND first = createDocument("First");
    createDocument("Second");
    keyDown(VK_CONTROL);
    pressKey(VK_F6);
    keyUp(VK_CONTROL);
    runProgramLoop();
    EXPECT_EQ(hwndActive, first);

    Recorder::handlers()[first] = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The menu's own tracking is not this test's.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) return LRESULT{0};
        return defaultProcedure(hwnd, message, wParam, lParam);
    };
    keyDown(VK_MENU);
    pressKey(VK_OEM_MINUS);
    keyUp(VK_MENU);
    runProgramLoop();
    const std::vector<LoggedMessage> commands = Recorder::of(first, WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().wParam, SC_KEYMENU);
    // The character in lParam is what tells this request, meant for the child's own system menu,
    // from other menu keys.
    EXPECT_EQ(commands.back().lParam, '-');
    EXPECT_EQ(hwndActive, first);
}

TEST_F(MdiChildTest, AGrayedCommandOfTheSystemMenuTakesItsKeyAndDoesNothing) {
    const HWND child = createDocument("Child");
    EnableMenuItem(GetSystemMenu(child, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    MSG msg{child, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
    keyDown(VK_CONTROL);
    // The key state follows the messages taken from the queue, so Control counts as held only
    // after this drain. Without it, the handmade message would be a plain F4.
    runUntilIdle();
    // The result is TRUE although nothing happens: the key is used up and must not go on to the
    // child as ordinary input.
    EXPECT_TRUE(TranslateMDISysAccel(client, &msg));
    keyUp(VK_CONTROL);
    runUntilIdle();
    EXPECT_TRUE(IsWindow(child));
}

TEST_F(MdiChildTest, ACaptionDragMovesAChildAndABorderDragSizesItWithinItsLimits) {
    const HWND child = createDocument("Child", {50, 40, 350, 240});
    // Being a constant expression, it can be used in the lambda without a capture. It is less than
    // the child's starting width of 300.
    constexpr int widest = 200;
    Recorder::handlers()[child] = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_GETMINMAXINFO)
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize.x = widest;
        return defaultProcedure(hwnd, message, wParam, lParam);
    };
    const RECT start = screenRectOf(child);
    const int frameWidth = GetSystemMetrics(SM_CXFRAME);
    const POINT caption{start.left + 80, start.top + frameWidth + 5};
    dragMouse(caption, {caption.x + 40, caption.y + 30});
    RECT moved = placeInClient(child);
    // 50 + 40 gives 90 and 40 + 30 gives 70. The width stays at 300 although the limit is 200, so
    // a move does not apply the size limits.
    const RECT expectedMove{90, 70, 390, 270};
    EXPECT_TRUE(EqualRect(&moved, &expectedMove));

    // The right border, dragged far to the left and then far to the right.
    const RECT now = screenRectOf(child);
    const POINT border{now.right - 2, (now.top + now.bottom) / 2};
    // Going 250 to the left would leave 300 - 250 = 50, so the drag stops at the least tracking
    // width.
    dragMouse(border, {border.x - 250, border.y});
    EXPECT_EQ(placeInClient(child).right - placeInClient(child).left,
              GetSystemMetrics(SM_CXMINTRACK));
    const RECT narrow = screenRectOf(child);
    // The border has moved with the first drag and has to be gripped at its new place.
    const POINT narrowBorder{narrow.right - 2, border.y};
    dragMouse(narrowBorder, {narrowBorder.x + 300, narrowBorder.y});
    const RECT wide = placeInClient(child);
    EXPECT_EQ(wide.right - wide.left, widest);
    EXPECT_EQ(wide.left, 90);

    // The left border moves the left edge and keeps the right one.
    const RECT before = screenRectOf(child);
    dragMouse({before.left + 1, border.y}, {before.left + 41, border.y});
    const RECT after = placeInClient(child);
    // The left edge goes from 90 to 130 while the right one stays at 90 + 200 = 290, which leaves
    // a width of 160.
    EXPECT_EQ(after.left, 130);
    EXPECT_EQ(after.right, wide.right);
}

TEST_F(MdiChildTest, EscapeLeavesAMovedChildWhereItWas) {
    const HWND child = createDocument("Child", {50, 40, 350, 240});
    const RECT start = screenRectOf(child);
    const POINT caption{start.left + 80, start.top + GetSystemMetrics(SM_CXFRAME) + 5};
    moveMouse(caption.x, caption.y);
    // The press starts a loop that takes the input behind it, so the move, Escape and the release
    // are all queued before the drain. The release after Escape must not put the child at the new
    // place.
    pressMouse(caption.x, caption.y);
    moveMouse(caption.x + 100, caption.y + 100);
    pressKey(VK_ESCAPE);
    releaseMouse(caption.x + 100, caption.y + 100);
    runUntilIdle();
    const RECT place = placeInClient(child);
    const RECT original{50, 40, 350, 240};
    EXPECT_TRUE(EqualRect(&place, &original));
}

TEST_F(MdiChildTest, TrackedRectanglesKeepTheEdgesThatDoNotMove) {
    MINMAXINFO limits{};
    limits.ptMinTrackSize = {100, 30};
    limits.ptMaxTrackSize = {400, 300};
    const RECT start{10, 10, 210, 110};
    // The low bits of a size command say which edges move, and the offset is the distance from
    // where the drag began.
    struct Case {
        WPARAM command;
        POINT offset;
        RECT expected;
    };
    const Case cases[] = {
        {SC_MOVE | HTCAPTION, {5, -7}, {15, 3, 215, 103}},
        {SC_SIZE | 2, {50, 0}, {10, 10, 260, 110}},    // right
        {SC_SIZE | 1, {150, 0}, {110, 10, 210, 110}},  // left, stopped at the least width
        {SC_SIZE | 8, {500, 500}, {10, 10, 410, 310}}, // bottom-right, at the most
        {SC_SIZE | 4, {-20, -5}, {-10, 5, 210, 110}},  // top-left
        {SC_SIZE, {8, 8}, {10, 10, 218, 118}},         // from the keys: bottom-right
    };
    for (const Case& c : cases) {
        // The result is worked out from the starting rectangle and the whole offset, not from the
        // step before, so limits reached on the way leave no trace.
        const RECT got = trackedRect(start, c.offset, edgesOfCommand(c.command), limits);
        EXPECT_TRUE(EqualRect(&got, &c.expected))
            << std::hex << c.command << std::dec << ": " << got.left << "," << got.top << ","
            << got.right << "," << got.bottom;
    }
}

} // namespace

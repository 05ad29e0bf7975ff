// Menus: their items as data, the system menu, and the user working in a menu bar with the
// keyboard and the mouse.
#include "user/user_test_support.h"

#include "display/backend.h"
#include "user/menus/menu_bar.h"
#include "user/menus/menu_popup.h"

#include <platform/menu.h>

#include <deque>
#include <optional>
#include <string>

namespace {

// Exercises menus as plain data, as system menus, and under a user's keys and clicks. The data
// tests build a tree with makeTestMenu and compare it line by line through itemsOf. The others put
// a menu on a Recorder frame, queue input and call runUntilIdle. An open menu handles input inside
// that call, so whatever must happen while it is open is queued in whenIdle, from which the
// frame's handler takes one step at each WM_ENTERIDLE. Afterwards the tests look at the logged
// commands, the popups still open and what the steps noted down.
std::string menuText(HMENU menu, UINT item, UINT flags) {
    char text[80];
    // A result of 0 covers a missing item as well as one without text, and the buffer is then not
    // read.
    return GetMenuString(menu, item, text, sizeof text, flags) > 0 ? text : "";
}

// What a menu holds, one line per item: its id and text, "-" for a separator, "> text" for a
// popup.
std::vector<std::string> itemsOf(HMENU menu) {
    std::vector<std::string> items;
    // A dead handle has a count of -1, so the result is an empty list.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const auto position = static_cast<UINT>(i);
        // A popup with 8 items carries 8 << 8, which is 0x0800 and the same bit as MF_SEPARATOR.
        // Tested the other way round, it would be listed as "-".
        const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        // A popup's count of items fills the high byte, so MF_POPUP is looked at first.
        if ((state & MF_POPUP) != 0)
            items.push_back("> " + menuText(menu, position, MF_BYPOSITION));
        else if ((state & MF_SEPARATOR) != 0)
            items.push_back("-");
        else {
            items.push_back(std::to_string(GetMenuItemID(menu, i)) + " " +
                            menuText(menu, position, MF_BYPOSITION));
        }
    }
    return items;
}

// The ids differ across the whole tree because a search by command goes down into the popups. None
// is 0, the id the separator gets.
constexpr WORD openId = 1;
constexpr WORD closeId = 2;
constexpr WORD exitId = 3;
constexpr WORD undoId = 10;
constexpr WORD pasteId = 11;
constexpr WORD nameId = 20;
constexpr WORD dateId = 21;

// &File: &Open, &Close (grayed), separator, E&xit; &Edit: &Undo, S&ort > (&Name, &Date), &Paste.
HMENU makeTestMenu() {
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, openId, "&Open");
    AppendMenu(file, MF_STRING | MF_GRAYED, closeId, "&Close");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, exitId, "E&xit\tAlt+F4");
    // A popup has to exist before it can be appended. Once appended it belongs to the menu above,
    // so destroying the bar destroys them all.
    const HMENU sort = CreatePopupMenu();
    AppendMenu(sort, MF_STRING, nameId, "&Name");
    AppendMenu(sort, MF_STRING, dateId, "&Date");
    const HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, undoId, "&Undo");
    AppendMenu(edit, MF_POPUP, sort, "S&ort");
    AppendMenu(edit, MF_STRING, pasteId, "&Paste\tShift+Ins");
    const HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, edit, "&Edit");
    return bar;
}

// The tests of items as data never call makeFrame; for them frame stays 0 and the menu belongs to
// the test, which destroys it.
class MenuTest : public WindowTest {
  protected:
    // The program's frame, with the menu as its bar; its messages go to the test's handler.
    HWND makeFrame(HMENU menu) {
        frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                             menu, 1, nullptr);
        Recorder::handlers()[frame] = [this](HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
            if (message == WM_ENTERIDLE && !whenIdle.empty()) {
                // Taken out of the queue before it runs. A step can bring on another WM_ENTERIDLE,
                // which would otherwise find the same step again, and popping during the call
                // would destroy the function being run.
                const std::function<void()> step = whenIdle.front();
                whenIdle.pop_front();
                step();
            }
            // Runs before DefWindowProc and before a popup is dropped, so what it grays is already
            // gray when the user gets to it.
            if (message == WM_INITMENU && onInitMenu) onInitMenu(static_cast<HMENU>(wParam));
            return DefWindowProc(hwnd, message, wParam, lParam);
        };
        runUntilIdle();
        // Drops the messages from creating and showing the frame, so a test counts from zero.
        Recorder::log().clear();
        return frame;
    }

    // The commands the frame got, in order.
    std::vector<WPARAM> commands(UINT message = WM_COMMAND) const {
        std::vector<WPARAM> ids;
        for (const LoggedMessage& logged : Recorder::of(frame, message))
            ids.push_back(logged.wParam);
        return ids;
    }

    // Where the log has the first message of that number; -1 when it has none.
    static int firstIndexOf(HWND hwnd, UINT message) {
        const std::vector<LoggedMessage>& log = Recorder::log();
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].hwnd == hwnd && log[i].message == message) return static_cast<int>(i);
        }
        return -1;
    }

    // The open popups, the first dropped from the bar first.
    static std::vector<HWND> openPopups() {
        std::vector<HWND> popups;
        for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd != 0;
             hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
            char className[16];
            GetClassName(hwnd, className, sizeof className);
            // "#32768" is the window class of menus. A longer class name is cut to fit the buffer
            // and cannot match it.
            if (std::string(className) == "#32768" && IsWindowVisible(hwnd)) {
                // The walk goes from the top window down, and a submenu lies above the popup it
                // came from. Putting each in front turns that round, so index 0 is the popup
                // dropped from the bar and back() the deepest.
                popups.insert(popups.begin(), hwnd);
            }
        }
        return popups;
    }

    POINT barItemCentre(int entry) const {
        // Asked anew each time because the cells move when the bar changes. An entry beyond the
        // bar throws from at() instead of reading past the end.
        const RECT cell = menuBarCellsOnScreen(frame).at(static_cast<std::size_t>(entry));
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    // The middle of an item of the deepest open popup, or of the one at that level.
    static POINT popupItemCentre(int position, std::optional<std::size_t> level = std::nullopt) {
        const std::vector<HWND> popups = openPopups();
        // With nothing open there is no item to aim at. The corner of the screen is returned, and
        // the test then fails on what it expects, not here.
        if (popups.empty()) return {0, 0};
        const RECT cell = popupItemOnScreen(level ? popups.at(*level) : popups.back(), position);
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    static void click(POINT point) { clickMouse(point.x, point.y); }

    static void typeWithAlt(int key) {
        // Alt stays down around the whole keystroke. Let go earlier, it would count as Alt alone
        // and select the bar.
        keyDown(VK_MENU);
        pressKey(key);
        keyUp(VK_MENU);
    }

    HWND frame = 0;
    // Each time the open menu waits for the user, the next step acts as the user would.
    std::deque<std::function<void()>> whenIdle;
    std::function<void(HMENU)> onInitMenu;
};

// --- Items as data ----------------------------------------------------------------------------

TEST_F(MenuTest, CheckAndEnableReachItemsByPositionAndByCommandInsidePopups) {
    const HMENU bar = makeTestMenu();
    const HMENU file = GetSubMenu(bar, 0);
    const HMENU sort = GetSubMenu(GetSubMenu(bar, 1), 1);

    // The result is the state before the call, not the new one. Date lies two popups below the bar
    // and is still found from there by its id.
    EXPECT_EQ(CheckMenuItem(bar, dateId, MF_BYCOMMAND | MF_CHECKED),
              static_cast<BOOL>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(sort, 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, dateId, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<BOOL>(MF_CHECKED));
    // By position the search stays in the menu given, so this needs the File popup itself.
    EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), static_cast<BOOL>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(bar, openId, MF_BYCOMMAND), MF_CHECKED);

    EXPECT_EQ(EnableMenuItem(bar, closeId, MF_BYCOMMAND | MF_ENABLED),
              static_cast<BOOL>(MF_GRAYED));
    // Position 3 is Exit because the separator at 2 counts as an item.
    EXPECT_EQ(EnableMenuItem(file, 3, MF_BYPOSITION | MF_DISABLED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(bar, exitId, MF_BYCOMMAND), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(bar, exitId, MF_BYCOMMAND | MF_GRAYED),
              static_cast<BOOL>(MF_DISABLED));
    // An exact match: gray has taken the place of MF_DISABLED and is not added to it.
    EXPECT_EQ(GetMenuState(bar, exitId, MF_BYCOMMAND), MF_GRAYED);
    // Checks and grays are apart: graying keeps the check.
    EXPECT_EQ(EnableMenuItem(bar, openId, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(bar, openId, MF_BYCOMMAND), MF_CHECKED | MF_GRAYED);

    EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), -1);
    // File holds positions 0 to 3, so 4 is the first one past its end.
    EXPECT_EQ(EnableMenuItem(file, 4, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyMenu(bar);
}

TEST_F(MenuTest, DeleteByPositionAndByCommandAndPopupsGoWithTheirItem) {
    const HMENU bar = makeTestMenu();
    const HMENU edit = GetSubMenu(bar, 1);
    const HMENU sort = GetSubMenu(edit, 1);

    EXPECT_TRUE(DeleteMenu(bar, nameId, MF_BYCOMMAND)); // inside Edit > Sort
    EXPECT_EQ(itemsOf(sort), (std::vector<std::string>{"21 &Date"}));
    // Sort is at position 1 of Edit. Deleting the item that holds a popup destroys the popup too,
    // which the dead handle then shows.
    EXPECT_TRUE(DeleteMenu(edit, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sort));
    EXPECT_EQ(itemsOf(edit), (std::vector<std::string>{"10 &Undo", "11 &Paste\tShift+Ins"}));

    EXPECT_FALSE(DeleteMenu(bar, nameId, MF_BYCOMMAND));
    // Two items are left in Edit, so position 2 no longer exists.
    EXPECT_FALSE(DeleteMenu(edit, 2, MF_BYPOSITION));
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(edit));
}

TEST_F(MenuTest, TheWindowListIsAddedToAndTakenFromTheWindowsPopup) {
    const HMENU windows = CreatePopupMenu();
    AppendMenu(windows, MF_STRING, 400, "&Cascade");
    AppendMenu(windows, MF_SEPARATOR, 0, nullptr);
    AppendMenu(windows, MF_STRING | MF_CHECKED, 404, "&1 C:\\*.*");
    AppendMenu(windows, MF_STRING, 406, "&3 Trash");
    // By command the new item goes in front of the one named, so 405 lands between 404 and 406.
    EXPECT_TRUE(InsertMenu(windows, 406, MF_BYCOMMAND | MF_STRING, 405, "&2 D:\\DOCS\\*.*"));
    // Position -1 means the end of the menu.
    EXPECT_TRUE(InsertMenu(windows, static_cast<UINT>(-1), MF_BYPOSITION, 407, "&4 Free"));
    // The flags leave out MF_CHECKED, so the check that 404 was created with is lost along with
    // the old text.
    EXPECT_TRUE(ModifyMenu(windows, 404, MF_BYCOMMAND | MF_STRING, 404, "&1 C:\\DOS\\*.*"));
    EXPECT_EQ(itemsOf(windows),
              (std::vector<std::string>{"400 &Cascade", "-", "404 &1 C:\\DOS\\*.*",
                                        "405 &2 D:\\DOCS\\*.*", "406 &3 Trash", "407 &4 Free"}));
    EXPECT_EQ(GetMenuState(windows, 404, MF_BYCOMMAND), MF_UNCHECKED); // replaced whole

    for (WORD id = 404; id <= 407; ++id)
        EXPECT_TRUE(DeleteMenu(windows, id, MF_BYCOMMAND));
    EXPECT_EQ(itemsOf(windows), (std::vector<std::string>{"400 &Cascade", "-"}));
    // There is no item 999 to go in front of, and the new one is refused, not added at the end.
    EXPECT_FALSE(InsertMenu(windows, 999, MF_BYCOMMAND, 408, "&5 Gone"));
    DestroyMenu(windows);
}

TEST_F(MenuTest, StaleHandlesAndImpossibleItemsFail) {
    const HMENU bar = makeTestMenu();
    const HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)); // a popup
    EXPECT_EQ(GetMenuItemID(file, 2), 0u);                   // a separator
    // Open is a command, so there is no popup to return.
    EXPECT_EQ(GetSubMenu(file, 0), 0);
    // The high byte is the number of items in File, separator included: 4.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (4u << 8));
    // A menu cannot hold itself, even through a popup.
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, bar, "&Loop"));
    // A menu inside itself would leave a search by command, or DestroyMenu on its way down,
    // without an end.
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, file, "&Loop"));

    EXPECT_TRUE(DestroyMenu(bar));
    // The handle died in the first call, and so did File's along with it.
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(AppendMenu(bar, MF_STRING, 5, "&Late"));
    EXPECT_EQ(GetMenu(0), 0);
}

// --- The system menu ----------------------------------------------------------------------------

class SystemMenuTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The client below needs the frame as its parent, so this comes first. The bar is empty,
        // as only system menus are under test.
        makeFrame(CreateMenu());
        // Only the class name tells an MDI client; these tests need no more of it.
        registerRecorder("MDIClient", 0, 0);
        client = makeWindow(WS_CLIPCHILDREN, {0, 0, 640, 460}, frame, "", "MDIClient");
    }

    HWND makeChild(LPCSTR title, int x = 10) {
        // Each child is 300 by 200. At x = 10 it ends at 310, so one made at x = 320 lies beside
        // it with its system menu box uncovered.
        return makeWindow(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, {x, 10, x + 300, 210}, client,
                          title);
    }

    HWND client = 0;
};

// The tests below rely on these positions: Size is 2, Maximize 4, the separator before Close 5 and
// Close itself 6.
const std::vector<std::string> mdiChildSystemMenu = {std::to_string(SC_RESTORE) + " &Restore",
                                                     std::to_string(SC_MOVE) + " &Move",
                                                     std::to_string(SC_SIZE) + " &Size",
                                                     std::to_string(SC_MINIMIZE) + " Mi&nimize",
                                                     std::to_string(SC_MAXIMIZE) + " Ma&ximize",
                                                     "-",
                                                     std::to_string(SC_CLOSE) + " &Close\tCtrl+F4",
                                                     "-",
                                                     std::to_string(SC_NEXTWINDOW) +
                                                         " Nex&t\tCtrl+F6"};

TEST_F(SystemMenuTest, EachMdiChildHasItsOwnCopyToChange) {
    const HWND trash = makeChild("Trash");
    const HWND free = makeChild("Disk Free Space", 40);
    const HMENU trashMenu = GetSystemMenu(trash, FALSE);
    EXPECT_EQ(itemsOf(trashMenu), mdiChildSystemMenu);
    // The first request makes the copy and later ones return it, so changes made through the
    // handle last.
    EXPECT_EQ(GetSystemMenu(trash, FALSE), trashMenu);
    EXPECT_NE(GetSystemMenu(free, FALSE), trashMenu);

    // As the trash window takes Close away, and the Disk Free Space window Size and Maximize.
    EXPECT_TRUE(DeleteMenu(trashMenu, 5, MF_BYPOSITION));
    // Removing the separator moved Close from 6 to 5. Naming it by command makes that shift
    // irrelevant.
    EXPECT_TRUE(DeleteMenu(trashMenu, SC_CLOSE, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(GetSystemMenu(free, FALSE), SC_SIZE, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(GetSystemMenu(free, FALSE), SC_MAXIMIZE, MF_BYCOMMAND));

    std::vector<std::string> withoutClose = mdiChildSystemMenu;
    // Takes out indexes 5 and 6, the separator and Close.
    withoutClose.erase(withoutClose.begin() + 5, withoutClose.begin() + 7);
    EXPECT_EQ(itemsOf(GetSystemMenu(trash, FALSE)), withoutClose);
    std::vector<std::string> notSizable = mdiChildSystemMenu;
    // The higher index goes first. After erasing 2, index 4 would be the separator and not
    // Maximize.
    notSizable.erase(notSizable.begin() + 4);
    notSizable.erase(notSizable.begin() + 2);
    EXPECT_EQ(itemsOf(GetSystemMenu(free, FALSE)), notSizable);

    // Reverting throws the copy away; the window goes with its copy.
    EXPECT_EQ(GetSystemMenu(trash, TRUE), 0);
    EXPECT_FALSE(IsMenu(trashMenu));
    // The next request builds a fresh copy with Close in it again.
    EXPECT_EQ(itemsOf(GetSystemMenu(trash, FALSE)), mdiChildSystemMenu);
    // Fetched while the window still exists, since afterwards there is no window to ask.
    const HMENU freeMenu = GetSystemMenu(free, FALSE);
    DestroyWindow(free);
    EXPECT_FALSE(IsMenu(freeMenu));
}

TEST_F(SystemMenuTest, OtherWindowsOfferWhatTheirFrameAndBoxesAllow) {
    const HWND dialog = makeWindow(WS_CAPTION | WS_SYSMENU, {100, 100, 300, 200}, 0, "About");
    // Without a sizing frame or boxes, Restore, Size, Minimize and Maximize are missing. Close
    // shows Alt+F4 because this is not an MDI child.
    EXPECT_EQ(itemsOf(GetSystemMenu(dialog, FALSE)),
              (std::vector<std::string>{std::to_string(SC_MOVE) + " &Move", "-",
                                        std::to_string(SC_CLOSE) + " &Close\tAlt+F4"}));
    const HWND plain = makeWindow(WS_CAPTION, {100, 100, 300, 200});
    // The system menu hangs on WS_SYSMENU; a caption alone does not bring one.
    EXPECT_EQ(GetSystemMenu(plain, FALSE), 0);
}

TEST_F(SystemMenuTest, TheBoxOpensTheMenuWithTheStateOfTheWindowAndSendsSystemCommands) {
    const HWND child = makeChild("C:\\*.*");
    UINT restoreState = 0;
    UINT sizeState = 0;
    Recorder::handlers()[child] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITMENU) {
            // Read during WM_INITMENU, because the states must already match the window by then: a
            // normal window cannot be restored but can be sized.
            restoreState = GetMenuState(static_cast<HMENU>(wParam), SC_RESTORE, MF_BYCOMMAND);
            sizeState = GetMenuState(static_cast<HMENU>(wParam), SC_SIZE, MF_BYCOMMAND);
        }
        if (message == WM_ENTERIDLE) click(popupItemCentre(6));                // Close
        // Swallowing SC_CLOSE keeps the child alive for the checks below. LRESULT{0} gives both
        // returns one type, which the lambda's deduced result needs.
        if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) return LRESULT{0}; // stays
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    RECT box;
    GetWindowRect(child, &box);
    // Eight pixels in from the corner lands on the system menu box.
    clickMouse(box.left + 8, box.top + 8);
    runUntilIdle();

    EXPECT_EQ(restoreState, MF_GRAYED);
    EXPECT_EQ(sizeState, MF_ENABLED);
    // An exact count of two, which also makes index 1 in the next check valid.
    ASSERT_EQ(Recorder::count(child, WM_SYSCOMMAND), 2); // SC_MOUSEMENU, then the choice
    EXPECT_EQ(Recorder::of(child, WM_SYSCOMMAND)[1].wParam, SC_CLOSE);
    EXPECT_TRUE(openPopups().empty());
}

TEST_F(SystemMenuTest, ADoubleClickOnTheBoxClosesUnlessCloseWasTakenAway) {
    const HWND trash = makeChild("Trash");
    const HWND directory = makeChild("C:\\*.*", 320);
    // The separator at 5 goes before Close, while the positions are still those of the full menu.
    DeleteMenu(GetSystemMenu(trash, FALSE), 5, MF_BYPOSITION);
    DeleteMenu(GetSystemMenu(trash, FALSE), SC_CLOSE, MF_BYCOMMAND);
    for (HWND child : {trash, directory}) {
        RECT box;
        GetWindowRect(child, &box);
        // Both children get the same double click. The one difference between them is the missing
        // Close item, and that alone keeps the trash window open.
        doubleClickMouse(box.left + 8, box.top + 8);
        runUntilIdle();
    }
    EXPECT_TRUE(IsWindow(trash));
    EXPECT_FALSE(IsWindow(directory));
    // The first click of the pair may already open the menu, so nothing of it may be left behind.
    EXPECT_TRUE(openPopups().empty());
}

// --- The bar with the keyboard
// --------------------------------------------------------------------

struct KeyCase {
    const char* what;
    std::vector<int> keys; // after F10
    // Empty when the keys must end without a choice.
    std::optional<WORD> command;
};

class MenuKeysTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeysTest, ArrowsEnterAndEscapeLeadToTheItem) {
    makeFrame(makeTestMenu());
    // F10 selects the first entry of the bar and opens nothing, so the keys of a case start from
    // File.
    pressKey(VK_F10);
    for (int key : GetParam().keys)
        pressKey(key);
    runUntilIdle();
    const std::vector<WPARAM> expected =
        GetParam().command ? std::vector<WPARAM>{*GetParam().command} : std::vector<WPARAM>{};
    EXPECT_EQ(commands(), expected);
    // Holds also where the keys leave a popup open, as after Enter on the grayed Close: the menu
    // closes when the input runs out.
    EXPECT_TRUE(openPopups().empty());
}

// For RightOpensASubmenu, Right goes to Edit, Down opens it on Undo, Down reaches Sort, Right
// opens that on Name, and Down then Enter choose Date. In DownSkipsSeparators the grayed Close
// does take the selection, so from Open the second Down stops there and the third jumps the
// separator to Exit.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeysTest,
    ::testing::Values(
        KeyCase{"DownOpensAndSelectsTheFirst", {VK_DOWN, VK_RETURN}, openId},
        KeyCase{"EnterOpensToo", {VK_RETURN, VK_RETURN}, openId},
        KeyCase{"DownSkipsSeparators", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, exitId},
        KeyCase{"UpGoesRoundTheTop", {VK_DOWN, VK_UP, VK_RETURN}, exitId},
        KeyCase{"RightMovesAlongTheBar", {VK_RIGHT, VK_DOWN, VK_RETURN}, undoId},
        KeyCase{"LeftGoesRoundTheBar", {VK_LEFT, VK_RETURN, VK_RETURN}, undoId},
        KeyCase{"RightOpensASubmenu",
                {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
                dateId},
        KeyCase{"LeftClosesTheSubmenu",
                {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN},
                pasteId},
        KeyCase{"RightFromACommandMovesToTheNextPopup", {VK_DOWN, VK_RIGHT, VK_RETURN}, undoId},
        KeyCase{"AGrayedItemCannotBeChosen", {VK_DOWN, VK_DOWN, VK_RETURN}, {}},
        KeyCase{"EscapeClosesThePopupThenTheBar",
                {VK_DOWN, VK_ESCAPE, VK_ESCAPE, VK_DOWN, VK_RETURN},
                {}},
        KeyCase{"EscapeLeavesTheBarSelected",
                {VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_RETURN, VK_RETURN},
                undoId},
        KeyCase{"F10AgainLeaves", {VK_F10, VK_DOWN, VK_RETURN}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.what; });

TEST_F(MenuTest, WmInitMenuArrivesBeforeAnythingOpens) {
    const HMENU bar = makeTestMenu();
    makeFrame(bar);
    // Stays -1 if WM_INITMENU never comes, which is different from 0 popups being open at that
    // moment.
    int popupsAtInitMenu = -1;
    onInitMenu = [&](HMENU) { popupsAtInitMenu = static_cast<int>(openPopups().size()); };
    keyDown(VK_MENU); // Alt alone
    keyUp(VK_MENU);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    runUntilIdle();

    ASSERT_EQ(Recorder::count(frame, WM_INITMENU), 1);
    EXPECT_EQ(Recorder::of(frame, WM_INITMENU)[0].wParam, bar);
    EXPECT_EQ(popupsAtInitMenu, 0);
    const int initMenu = firstIndexOf(frame, WM_INITMENU);
    const int initPopup = firstIndexOf(frame, WM_INITMENUPOPUP);
    // Also protects the log lookup below, where -1 would become a huge index.
    ASSERT_GE(initPopup, 0);
    EXPECT_LT(initMenu, initPopup);
    // The popup announced is File, the first of the bar, where Alt alone puts the selection.
    EXPECT_EQ(Recorder::log()[static_cast<std::size_t>(initPopup)].wParam, GetSubMenu(bar, 0));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{openId}));
}

TEST_F(MenuTest, MnemonicsOpenPopupsAndChooseItems) {
    makeFrame(makeTestMenu());
    typeWithAlt('E'); // opens Edit
    pressKey('O');    // opens Sort
    pressKey('D');    // chooses Date
    pressKey(VK_F10);
    // With the bar active a letter is enough, without Alt.
    pressKey('F');
    pressKey('X'); // File, Exit
    pressKey(VK_F10);
    pressKey('F');
    pressKey('C'); // Close is grayed: nothing
    // The grayed Close left its popup open, so one Escape is needed for the popup and another for
    // the bar.
    pressKey(VK_ESCAPE);
    pressKey(VK_ESCAPE);
    runUntilIdle();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{dateId, exitId}));
    // A letter that finds a grayed item is still a match and makes no sound.
    EXPECT_EQ(beepCount(), 0);

    typeWithAlt('Q'); // no item has Q
    pressKey(VK_F10);
    pressKey('Z');
    pressKey(VK_ESCAPE);
    runUntilIdle();
    // One beep for Alt+Q from outside the menu and one for Z with the bar active.
    EXPECT_EQ(beepCount(), 2);
    EXPECT_EQ(Recorder::count(frame, WM_COMMAND), 2);
}

// --- The bar with the mouse
// -------------------------------------------------------------------------

TEST_F(MenuTest, AClickOnTheBarOpensThePopupAndAClickOnAnItemSendsItsCommand) {
    makeFrame(makeTestMenu());
    std::vector<HWND> popupsSeen;
    RECT popup{};
    // Queued before the click, because the popup opens and closes again within the single
    // runUntilIdle below. Later there would be nothing left to measure.
    whenIdle.push_back([&] {
        popupsSeen = openPopups();
        // Without a popup there is no element 0. The ASSERT on the size below then reports it.
        if (!popupsSeen.empty()) GetWindowRect(popupsSeen[0], &popup);
        click(popupItemCentre(3)); // Exit
    });
    click(barItemCentre(0));
    runUntilIdle();

    ASSERT_EQ(popupsSeen.size(), 1u);
    const RECT cell = menuBarCellsOnScreen(frame)[0];
    EXPECT_EQ(popup.left, cell.left); // dropped below its bar item
    EXPECT_EQ(popup.top, cell.bottom);
    EXPECT_FALSE(IsWindow(popupsSeen[0]));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{exitId}));
    EXPECT_EQ(GetActiveWindow(), frame); // the popup never took the activation
}

TEST_F(MenuTest, AGrayedItemStaysOpenUnderTheClickAndAClickElsewhereCloses) {
    makeFrame(makeTestMenu());
    std::size_t popupsAfterGrayedClick = 0;
    whenIdle.push_back([] { click(popupItemCentre(1)); }); // Close, grayed
    // This step gets its turn only if the menu is still waiting after the grayed click. Had that
    // click closed it, the count would stay 0.
    whenIdle.push_back([&] {
        popupsAfterGrayedClick = openPopups().size();
        // A point outside both the bar and the popup.
        clickMouse(400, 300); // the frame's client area
    });
    click(barItemCentre(0));
    runUntilIdle();
    EXPECT_EQ(popupsAfterGrayedClick, 1u);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(openPopups().empty());
    EXPECT_EQ(Recorder::count(frame, WM_LBUTTONDOWN), 0); // the closing click goes no further
}

TEST_F(MenuTest, PressDragAndReleaseChoosesFromASubmenu) {
    makeFrame(makeTestMenu());
    whenIdle.push_back([] {
        // The deepest popup is Edit here, so position 1 is Sort.
        const POINT sort = popupItemCentre(1);
        moveMouse(sort.x, sort.y); // the button is still down: Sort opens
    });
    whenIdle.push_back([] {
        // The same call now means another item: with Sort open as the deepest popup, position 1 is
        // Date.
        const POINT date = popupItemCentre(1);
        moveMouse(date.x, date.y);
        // The move comes first, so Date is the selected item when the button goes up.
        releaseMouse(date.x, date.y);
    });
    const POINT edit = barItemCentre(1);
    moveMouse(edit.x, edit.y);
    // Pressed without a release. The button stays down across both steps, which makes this a drag
    // and not two clicks.
    pressMouse(edit.x, edit.y);
    runUntilIdle();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{dateId}));
}

TEST_F(MenuTest, WhatWmInitMenuGraysCannotBeChosen) {
    makeFrame(makeTestMenu());
    onInitMenu = [](HMENU menu) { EnableMenuItem(menu, openId, MF_BYCOMMAND | MF_GRAYED); };
    // Opens no way out: the click on a grayed item leaves the menu waiting, and that gives the
    // next step its turn. If Open could be chosen, its id would be in the list in place of Exit.
    whenIdle.push_back([] { click(popupItemCentre(0)); }); // Open, grayed now
    whenIdle.push_back([] { click(popupItemCentre(3)); }); // Exit
    click(barItemCentre(0));
    runUntilIdle();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{exitId}));
}

// --- The bar in the frame
// -------------------------------------------------------------------------

TEST_F(MenuTest, TheBarTakesTheTopOfTheFrameAndGrowsWhenItsItemsWrap) {
    const HMENU bar = makeTestMenu();
    makeFrame(bar);
    const int barHeight = GetSystemMetrics(SM_CYMENU);
    RECT client;
    GetClientRect(frame, &client);
    // The frame covers the screen, so its client area is the screen less one row of menu.
    EXPECT_EQ(client.bottom, screenHeight - barHeight);
    // Half a row down is the middle of the bar. The point goes packed in lParam.
    EXPECT_EQ(SendMessage(frame, WM_NCHITTEST, 0, point(5, barHeight / 2)), HTMENU);
    EXPECT_EQ(GetMenu(frame), bar);

    for (int i = 0; i < 12; ++i)
        AppendMenu(bar, MF_STRING, 600 + i, "&Longer Item");
    // Items added to a menu already on a window take up no room until the bar is drawn again.
    DrawMenuBar(frame);
    GetClientRect(frame, &client);
    EXPECT_GT(client.bottom, 0);
    EXPECT_LT(client.bottom, screenHeight - barHeight);
    // The bar grows by whole rows: with three of them the client area is the screen less three
    // times barHeight.
    EXPECT_EQ((screenHeight - client.bottom) % barHeight, 0);
    ASSERT_GE(Recorder::count(frame, WM_SIZE), 1);
    // The high word of lParam is the new height, so the last WM_SIZE must agree with the client
    // area measured now.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(Recorder::of(frame, WM_SIZE).back().lParam)),
              client.bottom);

    // Taking the menu off the frame does not destroy it, which leaves that to the test at the end.
    EXPECT_TRUE(SetMenu(frame, 0));
    GetClientRect(frame, &client);
    EXPECT_EQ(client.bottom, screenHeight);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(Recorder::of(frame, WM_SIZE).back().lParam)), screenHeight);
    DestroyMenu(bar); // no longer the frame's
}

// --- The program's menu
// ----------------------------------------------------------------------------

using Items = std::vector<std::string>;

TEST_F(MenuTest, ZqMenuHoldsTheFramesCommandsNeitherCheckedNorGrayed) {
    const HMENU bar = LoadMenu(1, "ZqMenu");
    ASSERT_NE(bar, 0);
    EXPECT_EQ(itemsOf(bar), (Items{"> &File", "> &View", "> &Options", "> &Windows", "> &Help"}));
    EXPECT_EQ(itemsOf(GetSubMenu(bar, 0)),
              (Items{"100 &Empty Trash\tAlt+T", "-", "101 E&xit\tAlt+F4"}));
    // Separators count as positions, so in View the Details popup is at 1 and Sort By at 6.
    const HMENU view = GetSubMenu(bar, 1);
    EXPECT_EQ(itemsOf(view),
              (Items{"200 &Refresh\tF5", "> &Details", "-", "203 &All", "204 &Include...", "-",
                     "> &Sort By", "209 Re&verse Sort", "-", "210 Disk &Free Space"}));
    EXPECT_EQ(itemsOf(GetSubMenu(view, 1)), (Items{"201 &Date\tAlt+D", "202 &Size\tAlt+S"}));
    EXPECT_EQ(itemsOf(GetSubMenu(view, 6)),
              (Items{"205 D&on't Sort", "206 &Name", "207 &Date", "208 &Size"}));
    const HMENU options = GetSubMenu(bar, 2);
    EXPECT_EQ(itemsOf(options), (Items{"300 &Move\tAlt+M", "301 &Copy\tAlt+C", "-",
                                       "302 &Only File Sizes", "303 Auto &Trash Disposal", "-",
                                       "> Confirm &Deletions?", "307 Confirm &Exits"}));
    EXPECT_EQ(itemsOf(GetSubMenu(options, 6)), (Items{"304 &All", "305 &First", "306 &None"}));
    EXPECT_EQ(itemsOf(GetSubMenu(bar, 3)),
              (Items{"400 &Cascade", "401 &Tile", "402 &Arrange Icons", "403 Close &All"}));
    EXPECT_EQ(itemsOf(GetSubMenu(bar, 4)), (Items{"500 &About Tralo..."}));

    // Looking each id up from the bar also proves that it can be reached by command, however deep
    // its popup. A missing one would give -1.
    for (UINT id : {100, 101, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210,
                    300, 301, 302, 303, 304, 305, 306, 307, 400, 401, 402, 403, 500}) {
        EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND), MF_ENABLED | MF_UNCHECKED) << id;
    }
    EXPECT_EQ(LoadMenu(1, "NoSuchMenu"), 0);
    DestroyMenu(bar);
}

COLORREF screenAt(POINT point) {
    // Screen pixels have red above green above blue, COLORREF the reverse: 0x00C08040 on the
    // screen is 0x004080C0 as a COLORREF.
    const std::uint32_t pixel = display::screen().row(point.y)[point.x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Just inside the left edge of a cell, where no text is drawn.
POINT leftEdgeOf(const RECT& cell) {
    // One pixel in from the left and halfway down still shows the cell's background, which tells a
    // selected item from others.
    return {cell.left + 1, (cell.top + cell.bottom) / 2};
}

TEST_F(MenuTest, ScreenshotOfTheViewPopupWithItsDetailsSubmenu) {
    makeFrame(LoadMenu(1, "ZqMenu"));
    // A checked Date and a grayed Reverse Sort put both kinds of mark into the picture.
    CheckMenuItem(GetMenu(frame), 201, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(GetMenu(frame), 209, MF_BYCOMMAND | MF_GRAYED);
    const std::string path = std::string(::testing::TempDir()) + "tralo-menu-view-details.png";
    std::vector<HWND> popups;
    std::vector<COLORREF> seen;
    RECT view{};
    RECT details{};
    RECT detailsItem{};
    bool written = false;
    // Runs the first time the menu waits, which is after the keys queued below are used up, so
    // Details should be open by then.
    whenIdle.push_back([&] {
        popups = openPopups();
        // The step will not run again, so leaving early keeps the wrong number of popups for the
        // ASSERT below to report.
        if (popups.size() != 2) return;
        GetWindowRect(popups[0], &view);
        GetWindowRect(popups[1], &details);
        detailsItem = popupItemOnScreen(popups[0], 1);
        // Sampled in the order bar entry View, item Details, item Date, item Size, which the
        // expected colours below must follow.
        seen = {screenAt(leftEdgeOf(menuBarCellsOnScreen(frame)[1])),
                screenAt(leftEdgeOf(popupItemOnScreen(popups[0], 1))),
                screenAt(leftEdgeOf(popupItemOnScreen(popups[1], 0))),
                screenAt(leftEdgeOf(popupItemOnScreen(popups[1], 1)))};
        written = display::writeScreenPng(path.c_str()) != FALSE;
    });
    // F10 selects File, Right moves to View, Down opens it on Refresh, Down goes to Details and
    // Right opens that on Date.
    for (int key : {VK_F10, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT})
        pressKey(key);
    runUntilIdle();

    ASSERT_EQ(popups.size(), 2u);
    EXPECT_TRUE(written) << path;
    // The submenu opens beside View, level with its item.
    EXPECT_EQ(details.left, view.right);
    // The submenu starts one pixel above its item: an item whose top is 50 gives a popup whose top
    // is 49.
    EXPECT_EQ(details.top, detailsItem.top - 1);
    // Taken from the system colours, so the check does not depend on particular values.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // View on the bar, Details in View and Date in Details are selected; Size is not.
    EXPECT_EQ(seen,
              (std::vector<COLORREF>{highlight, highlight, highlight, GetSysColor(COLOR_MENU)}));
    EXPECT_FALSE(IsWindow(popups[1])); // the input ran out: the menu closed without a command
    EXPECT_TRUE(commands().empty());
}

} // namespace

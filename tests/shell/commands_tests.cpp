// The menu commands and the accelerators, through the real frame on the headless screen:
// what each command changes, on the disk, in the windows and in the menu, and which keys
// reach which command through the program's own message loop.
#include "shell/commands.h"

#include "dirwin/window_fixture.h"
#include "dragdrop/trash_drop.h"
#include "fileops/trashed_paths.h"
#include "trash/free_space_window.h"
#include "trash/trash_list.h"

#include <platform/menu.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using window_testing::ListWindowTest;

// --- What reaches the frame ---------------------------------------------------------------------

// The frame's procedure with a listener in front: the commands it is given and whether a menu
// was tracked (WM_MENUSELECT comes only from an open menu).
std::vector<WPARAM> commandsHeard;
bool menuTracked = false;
FARPROC frameOwnProcedure = 0;

LRESULT listeningFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commandsHeard.push_back(wParam);
    if (message == WM_MENUSELECT) menuTracked = true;
    return CallWindowProc(frameOwnProcedure, hwnd, message, wParam, lParam);
}

class CommandsTest : public ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapListingDrive();
        ASSERT_TRUE(start()); // the settings of a first run: no settings file
        window = open("D:\\");
        ASSERT_NE(window, 0);
    }

    void TearDown() override {
        if (listener != 0) {
            SetWindowLong(hwndFrame, GWL_WNDPROC, static_cast<LONG>(frameOwnProcedure));
            FreeProcInstance(listener);
        }
        ListWindowTest::TearDown();
    }

    static void command(WORD id) {
        SendMessage(hwndFrame, WM_COMMAND, id, 0);
        runUntilIdle();
    }

    static bool checked(WORD item) {
        return (GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    static bool grayed(WORD item) {
        return (GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    // Opens the menu as the user does, so that it shows the settings as they are.
    static void bringMenuUpToDate() { SendMessage(hwndFrame, WM_INITMENU, GetMenu(hwndFrame), 0); }

    void listenToTheFrame() {
        listener = MakeProcInstance(listeningFrameProc, program_testing::PROGRAM_INSTANCE);
        frameOwnProcedure = static_cast<FARPROC>(GetWindowLong(hwndFrame, GWL_WNDPROC));
        SetWindowLong(hwndFrame, GWL_WNDPROC, static_cast<LONG>(listener));
        commandsHeard.clear();
        menuTracked = false;
    }

    // The program's own loop (MDI keys, accelerators, dispatch) while the user types.
    static void typeIntoTheLoop(const std::function<void()>& keys) {
        bool typed = false;
        setIdleHandler([&] {
            if (!typed) {
                typed = true;
                keys();
            } else {
                PostQuitMessage(0);
            }
            return true;
        });
        runMessageLoop();
        setIdleHandler({});
    }

    // A file put into the directory after it was listed; it shows once the window is read
    // again.
    void addFileLater(const std::string& name) const {
        dos_testing::writeHostFile(d + "/" + name, "new");
    }
    bool lists(const std::string& name) const { return indexOf(window, name) >= 0; }

    // A.TXT in the trash, dropped there from the window.
    void trashA() {
        selectEntries(window, {"A.TXT"});
        ASSERT_EQ(dropSelectionOnTrash(listBoxOf(window), hwndTrash), 0);
        runUntilIdle();
        ASSERT_TRUE(isInTrash(hwndTrash, "D:\\A.TXT"));
    }

    // The Disk Free Space window, its first line made stale so that a recount shows.
    static void openStaleFreeWindow() {
        SendMessage(hwndFrame, WM_COMMAND, CMD_DISK_FREE_SPACE, 0);
        ASSERT_NE(hwndFree, 0);
        setFirstFreeLineMissing(1);
    }
    static bool freeWindowRecounted() {
        const HLOCAL table = GetWindowWord(hwndFree, GWW_FREE_SPACE_TABLE);
        const auto* records = static_cast<FreeSpaceRecord*>(LocalLock(table));
        const bool recounted = records != nullptr && records[0].missing == 0;
        LocalUnlock(table);
        return recounted;
    }

    std::string d;
    HWND window = 0;

  private:
    static void setFirstFreeLineMissing(BYTE missing) {
        const HLOCAL table = GetWindowWord(hwndFree, GWW_FREE_SPACE_TABLE);
        auto* records = static_cast<FreeSpaceRecord*>(LocalLock(table));
        ASSERT_NE(records, nullptr);
        records[0].missing = missing;
        LocalUnlock(table);
    }

    FARPROC listener = 0;
};

// --- View --------------------------------------------------------------------------------------

TEST_F(CommandsTest, RefreshReadsTheActiveWindowAgain) {
    addFileLater("NEW.TXT");
    ASSERT_FALSE(lists("NEW.TXT"));
    command(CMD_REFRESH);
    EXPECT_TRUE(lists("NEW.TXT"));
}

// Each toggle flips its bit and check mark; only the active window is read again with it.
TEST_F(CommandsTest, ViewTogglesRescanOnlyTheActiveWindow) {
    const HWND other = window;
    window = open("D:\\SUB");
    struct Case {
        WORD item;
        WORD flag;
    };
    for (const Case& test :
         {Case{CMD_VIEW_DATE, VIEW_DATE}, Case{CMD_VIEW_SIZE, VIEW_SIZE},
          Case{CMD_REVERSE_SORT, VIEW_REVERSE}, Case{CMD_ONLY_FILE_SIZES, VIEW_ONLY_FILE_SIZES}}) {
        for (int turn = 0; turn < 2; ++turn) {
            const WORD before = appSettings.viewFlags;
            const WORD otherShows = header(other).viewFlags;
            command(test.item);
            EXPECT_EQ(appSettings.viewFlags, before ^ test.flag) << test.item;
            EXPECT_EQ(checked(test.item), (appSettings.viewFlags & test.flag) != 0) << test.item;
            EXPECT_EQ(header(window).viewFlags, appSettings.viewFlags) << test.item;
            EXPECT_EQ(header(other).viewFlags, otherShows) << test.item;
        }
    }
}

TEST_F(CommandsTest, AllIncludesEveryEntryAndTakesTheCheckMark) {
    const std::string locked = d + "/LOCKED.TXT";
    dos_testing::writeHostFile(locked, "read only");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    command(CMD_REFRESH);
    ASSERT_FALSE(lists("LOCKED.TXT")) << "the start filter shows normal entries alone";
    bringMenuUpToDate();
    ASSERT_TRUE(checked(CMD_INCLUDE));

    command(CMD_INCLUDE_ALL);
    EXPECT_EQ(std::string(appSettings.includePattern), "*.*");
    EXPECT_EQ(appSettings.includeTypeMask, 0x70);
    EXPECT_EQ(appSettings.includeAttrMask, 0x0F);
    EXPECT_TRUE(lists("LOCKED.TXT"));
    EXPECT_TRUE(checked(CMD_INCLUDE_ALL));
    EXPECT_FALSE(checked(CMD_INCLUDE));

    // Chosen again, it only reads the window once more.
    addFileLater("NEW.TXT");
    command(CMD_INCLUDE_ALL);
    EXPECT_TRUE(lists("NEW.TXT"));
    EXPECT_TRUE(checked(CMD_INCLUDE_ALL));
    EXPECT_FALSE(checked(CMD_INCLUDE));
}

// An order is checked alone and sorts the window; Don't Sort grays Reverse Sort but keeps
// it set and checked, and any order enables it again.
TEST_F(CommandsTest, SortOrders) {
    using namespace std::chrono_literals;
    std::filesystem::last_write_time(d + "/B.TXT",
                                     std::filesystem::last_write_time(d + "/A.TXT") - 24h);
    command(CMD_REVERSE_SORT);
    command(CMD_REVERSE_SORT);
    struct Case {
        WORD item;
        bool aFirst;
    };
    // Later dates and larger sizes first.
    for (const Case& test : {Case{CMD_SORT_NAME, true}, Case{CMD_SORT_SIZE, false},
                             Case{CMD_SORT_DATE, true}, Case{CMD_SORT_NONE, true}}) {
        command(test.item);
        EXPECT_EQ(appSettings.sortCommand, test.item);
        for (WORD item = CMD_SORT_NONE; item <= CMD_SORT_SIZE; ++item)
            EXPECT_EQ(checked(item), item == test.item) << test.item << " " << item;
        EXPECT_EQ(grayed(CMD_REVERSE_SORT), test.item == CMD_SORT_NONE) << test.item;
        if (test.item != CMD_SORT_NONE) {
            EXPECT_EQ(indexOf(window, "A.TXT") < indexOf(window, "B.TXT"), test.aFirst)
                << test.item;
        }
    }

    command(CMD_SORT_SIZE);
    command(CMD_REVERSE_SORT);
    EXPECT_LT(indexOf(window, "A.TXT"), indexOf(window, "B.TXT")) << "smaller first, reversed";
    command(CMD_SORT_NONE);
    EXPECT_NE(appSettings.viewFlags & VIEW_REVERSE, 0);
    EXPECT_TRUE(checked(CMD_REVERSE_SORT));
    EXPECT_TRUE(grayed(CMD_REVERSE_SORT));
}

TEST_F(CommandsTest, DiskFreeSpaceOpensAndClosesItsWindow) {
    command(CMD_DISK_FREE_SPACE);
    ASSERT_NE(hwndFree, 0);
    EXPECT_EQ(appSettings.diskFreeShown, 1);
    EXPECT_TRUE(checked(CMD_DISK_FREE_SPACE));
    EXPECT_TRUE(freeWindowRecounted()) << "counted at once";
    const HWND free = hwndFree;

    command(CMD_DISK_FREE_SPACE);
    EXPECT_FALSE(IsWindow(free));
    EXPECT_EQ(hwndFree, 0);
    EXPECT_EQ(appSettings.diskFreeShown, 0);
    EXPECT_FALSE(checked(CMD_DISK_FREE_SPACE));
}

// A window made without its table (no memory for it) is still the one the command closes.
TEST_F(CommandsTest, DiskFreeSpaceClosesAWindowMadeWithoutItsTable) {
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    command(CMD_DISK_FREE_SPACE);
    ASSERT_EQ(seenTexts(), std::vector<std::string>{"Out of Local Heap!"});
    const HWND withoutTable = hwndFree;
    ASSERT_NE(withoutTable, 0);
    EXPECT_FALSE(checked(CMD_DISK_FREE_SPACE));

    command(CMD_DISK_FREE_SPACE);
    EXPECT_FALSE(IsWindow(withoutTable));
    EXPECT_EQ(hwndFree, 0);
    EXPECT_EQ(documents().size(), 2u) << "the directory window and the trash";

    command(CMD_DISK_FREE_SPACE);
    ASSERT_NE(hwndFree, 0);
    EXPECT_TRUE(checked(CMD_DISK_FREE_SPACE));
    EXPECT_TRUE(freeWindowRecounted());
    EXPECT_EQ(documents().size(), 3u);
}

// --- Options -----------------------------------------------------------------------------------

// The setting holds the identifier of its one checked item.
TEST_F(CommandsTest, ChoicesInAGroup) {
    struct Group {
        WORD* setting;
        std::vector<WORD> items;
    };
    for (const Group& group :
         {Group{&appSettings.transferMode, {CMD_COPY, CMD_MOVE, CMD_COPY}},
          Group{&appSettings.confirmPolicy,
                {CMD_CONFIRM_FIRST, CMD_CONFIRM_NONE, CMD_CONFIRM_ALL, CMD_CONFIRM_NONE}}}) {
        for (WORD chosen : group.items) {
            command(chosen);
            EXPECT_EQ(*group.setting, chosen);
            for (WORD item : group.items)
                EXPECT_EQ(checked(item), item == chosen) << chosen << " " << item;
        }
    }
}

TEST_F(CommandsTest, ConfirmExitsToggles) {
    ASSERT_EQ(appSettings.confirmExits, 1);
    command(CMD_CONFIRM_EXITS);
    EXPECT_EQ(appSettings.confirmExits, 0);
    EXPECT_FALSE(checked(CMD_CONFIRM_EXITS));
    command(CMD_CONFIRM_EXITS);
    EXPECT_EQ(appSettings.confirmExits, 1);
    EXPECT_TRUE(checked(CMD_CONFIRM_EXITS));
}

// --- The trash ---------------------------------------------------------------------------------

TEST_F(CommandsTest, EmptyTrashDeletesWhatItHoldsAndRecountsTheDisks) {
    trashA();
    openStaleFreeWindow();
    answerNext(IDYES);
    command(CMD_EMPTY_TRASH);
    EXPECT_FALSE(dos_testing::hostExists(d + "/A.TXT"));
    EXPECT_FALSE(isInTrash(hwndTrash, "D:\\A.TXT"));
    EXPECT_TRUE(dos_testing::hostExists(d + "/B.TXT"));
    EXPECT_TRUE(freeWindowRecounted());
}

TEST_F(CommandsTest, AutoDisposalOnAnEmptyTrashAndOffAgain) {
    command(CMD_AUTO_DISPOSAL);
    EXPECT_EQ(appSettings.autoDisposal, 1);
    EXPECT_TRUE(checked(CMD_AUTO_DISPOSAL));
    EXPECT_TRUE(grayed(CMD_EMPTY_TRASH));
    EXPECT_TRUE(shownBoxes.empty());

    command(CMD_AUTO_DISPOSAL);
    EXPECT_EQ(appSettings.autoDisposal, 0);
    EXPECT_FALSE(checked(CMD_AUTO_DISPOSAL));
    EXPECT_FALSE(grayed(CMD_EMPTY_TRASH));
}

// Turning it on empties the trash first, under the confirmation policy; an entry the user
// keeps keeps it off.
TEST_F(CommandsTest, AutoDisposalWaitsForAnEmptyTrash) {
    trashA();
    openStaleFreeWindow();
    answerNext(IDNO);
    command(CMD_AUTO_DISPOSAL);
    EXPECT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(appSettings.autoDisposal, 0);
    EXPECT_FALSE(checked(CMD_AUTO_DISPOSAL));
    EXPECT_FALSE(grayed(CMD_EMPTY_TRASH));
    EXPECT_TRUE(dos_testing::hostExists(d + "/A.TXT"));
    EXPECT_TRUE(isInTrash(hwndTrash, "D:\\A.TXT"));
    EXPECT_TRUE(freeWindowRecounted());

    answerNext(IDYES);
    command(CMD_AUTO_DISPOSAL);
    EXPECT_EQ(appSettings.autoDisposal, 1);
    EXPECT_TRUE(checked(CMD_AUTO_DISPOSAL));
    EXPECT_TRUE(grayed(CMD_EMPTY_TRASH));
    EXPECT_FALSE(dos_testing::hostExists(d + "/A.TXT"));
}

// --- Windows -----------------------------------------------------------------------------------

TEST_F(CommandsTest, TileAndCascadeArrangeTheOpenWindows) {
    const HWND second = open("D:\\SUB");
    RECT first{};
    RECT next{};
    RECT overlap{};
    auto placeBoth = [&] {
        GetWindowRect(window, &first);
        GetWindowRect(second, &next);
    };

    command(CMD_TILE);
    placeBoth();
    EXPECT_EQ(first.top, next.top) << "side by side";
    EXPECT_FALSE(IntersectRect(&overlap, &first, &next));

    command(CMD_CASCADE);
    placeBoth();
    EXPECT_NE(first.left, next.left);
    EXPECT_NE(first.top, next.top);
    EXPECT_TRUE(IntersectRect(&overlap, &first, &next));
    EXPECT_EQ(GetWindow(hwndMDIClient, GW_CHILD), second) << "the active one in front";
}

TEST_F(CommandsTest, ArrangeIconsLinesUpTheIcons) {
    ShowWindow(window, SW_SHOWMINIMIZED);
    runUntilIdle();
    RECT lined{};
    GetWindowRect(window, &lined);
    POINT topLeft{lined.left, lined.top};
    ScreenToClient(hwndMDIClient, &topLeft);
    MoveWindow(window, topLeft.x + 50, topLeft.y - 120, lined.right - lined.left,
               lined.bottom - lined.top, TRUE);

    command(CMD_ARRANGE_ICONS);
    RECT arranged{};
    GetWindowRect(window, &arranged);
    EXPECT_EQ(arranged.left, lined.left);
    EXPECT_EQ(arranged.top, lined.top);
}

// Close All asks every window first: one refusal keeps them all.
TEST_F(CommandsTest, CloseAllClosesEveryWindowButTheTrashOrNone) {
    const HWND second = open("D:\\SUB");
    SendMessage(listBoxOf(window), LB_SETSEL, TRUE, 0); // asks before it closes
    command(CMD_DISK_FREE_SPACE);
    const HWND free = hwndFree;

    answerNext(IDNO);
    command(CMD_CLOSE_ALL);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Do you want to exit, while items have been selected?");
    for (HWND open : {window, second, free})
        EXPECT_TRUE(IsWindow(open));

    answerNext(IDYES);
    command(CMD_CLOSE_ALL);
    for (HWND closed : {window, second, free})
        EXPECT_FALSE(IsWindow(closed));
    EXPECT_EQ(documents(), std::vector<HWND>{hwndTrash});
    EXPECT_TRUE(IsWindowVisible(hwndMDIClient)) << "drawn again";
    EXPECT_EQ(appSettings.diskFreeShown, 0);
    EXPECT_FALSE(checked(CMD_DISK_FREE_SPACE));

    SendMessage(hwndFrame, WM_CLOSE, 0, 0); // saved without the Disk Free Space window
    endProgram();
    ASSERT_TRUE(start());
    EXPECT_EQ(hwndFree, 0);
}

// --- Help and the drive buttons
// --------------------------------------------------------------------

TEST_F(CommandsTest, AboutShowsItsBoxUntilOkOrEscape) {
    command(CMD_ABOUT); // the responder presses OK
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].kind, ModalKind::Dialog);
    EXPECT_EQ(shownBoxes[0].name, "TraloAbout");
    EXPECT_EQ(shownBoxes[0].caption, "About Tralo");
    EXPECT_FALSE(IsWindow(shownBoxes[0].window));
    EXPECT_TRUE(IsWindowEnabled(hwndFrame));

    HWND escaped = 0;
    HWND owner = 0;
    setModalResponder([&](const ModalBox& box) {
        escaped = box.window;
        owner = GetWindow(box.window, GW_OWNER);
        pressKey(VK_ESCAPE);
    });
    command(CMD_ABOUT);
    EXPECT_NE(escaped, 0);
    EXPECT_FALSE(IsWindow(escaped));
    EXPECT_EQ(owner, hwndFrame);
}

// Rows of the dialog's client area, upwards from just above OK, that are all background.
int emptyRowsAboveOk(HWND dialog) {
    const HWND ok = GetDlgItem(dialog, IDOK);
    RECT button;
    GetWindowRect(ok, &button);
    POINT top{button.left, button.top};
    ScreenToClient(dialog, &top);
    RECT client;
    GetClientRect(dialog, &client);
    HDC dc = GetDC(dialog);
    const COLORREF background = GetPixel(dc, 0, top.y - 1);
    int rows = 0;
    for (int y = top.y - 1; y >= 0; --y, ++rows) {
        bool empty = true;
        for (int x = 0; x < client.right && empty; ++x)
            empty = GetPixel(dc, x, y) == background;
        if (!empty) break;
    }
    ReleaseDC(dialog, dc);
    return rows;
}

// The icon, the name and the version stand close above OK: no band taller than the button
// lies empty between them.
TEST_F(CommandsTest, TheAboutBoxKeepsItsButtonCloseToItsText) {
    int emptyRows = -1;
    int buttonHeight = 0;
    setModalResponder([&](const ModalBox& box) {
        runUntilIdle();
        emptyRows = emptyRowsAboveOk(box.window);
        RECT button;
        GetWindowRect(GetDlgItem(box.window, IDOK), &button);
        buttonHeight = button.bottom - button.top;
        pressKey(VK_RETURN);
    });
    command(CMD_ABOUT);
    EXPECT_GT(emptyRows, 0);
    EXPECT_LE(emptyRows, buttonHeight);
}

// Each kind of drive button opens its drive's current directory; other numbers do nothing.
TEST_F(CommandsTest, DriveButtonIdentifiers) {
    dos_testing::makeHostDirectory(driveC + "/WORK");
    ASSERT_TRUE(DosSetCurrentDirectory("C:\\WORK"));
    for (WORD id : {1002, 1102, 1202}) {
        const size_t before = dirWindows().size();
        command(id);
        ASSERT_EQ(dirWindows().size(), before + 1) << id;
        EXPECT_EQ(title(documents().front()), "C:\\WORK\\*.*") << id;
    }
    const size_t before = dirWindows().size();
    for (WORD id : {0, 999, 1300, 1999, 5000})
        command(id);
    EXPECT_EQ(dirWindows().size(), before);
    EXPECT_TRUE(shownBoxes.empty());
}

// --- Accelerators ------------------------------------------------------------------------------

void altWith(int key) {
    keyDown(VK_MENU);
    pressKey(key);
    keyUp(VK_MENU);
}

TEST_F(CommandsTest, EachAcceleratorSendsItsCommand) {
    listenToTheFrame();
    struct Case {
        std::string keys;
        std::function<void()> press;
        std::vector<WPARAM> commands;
    };
    const std::vector<Case> cases = {
        {"F5", [] { pressKey(VK_F5); }, {CMD_REFRESH}},
        {"Alt+t", [] { altWith('T'); }, {CMD_EMPTY_TRASH}},
        {"Alt+m", [] { altWith('M'); }, {CMD_MOVE}},
        {"Alt+c", [] { altWith('C'); }, {CMD_COPY}},
        {"Alt+d", [] { altWith('D'); }, {CMD_VIEW_DATE}},
        {"Alt+s", [] { altWith('S'); }, {CMD_VIEW_SIZE}},
        {"Alt+f", [] { altWith('F'); }, {CMD_DISK_FREE_SPACE}},
        {"Alt+Shift+t",
         [] {
             keyDown(VK_SHIFT);
             altWith('T');
             keyUp(VK_SHIFT);
         },
         {}},
    };
    for (const Case& test : cases) {
        commandsHeard.clear();
        typeIntoTheLoop(test.press);
        EXPECT_EQ(commandsHeard, test.commands) << test.keys;
    }
}

// Alt+f is the Disk Free Space accelerator before it is the File menu's letter.
TEST_F(CommandsTest, AltFTogglesTheFreeSpaceWindowWithoutOpeningTheMenu) {
    listenToTheFrame();
    typeIntoTheLoop([] { altWith('F'); });
    EXPECT_NE(hwndFree, 0);
    typeIntoTheLoop([] { altWith('F'); });
    EXPECT_EQ(hwndFree, 0);
    EXPECT_FALSE(menuTracked);
}

// Accelerators go through the menu's items: grayed, they send nothing.
TEST_F(CommandsTest, AGrayedItemsAcceleratorDoesNothing) {
    listenToTheFrame();
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, hwndTrash, 0);
    ASSERT_EQ(hwndActive, hwndTrash);
    typeIntoTheLoop([] { pressKey(VK_F5); });
    EXPECT_TRUE(commandsHeard.empty()) << "F5 while the trash is active";

    SendMessage(hwndMDIClient, WM_MDIACTIVATE, window, 0);
    command(CMD_AUTO_DISPOSAL);
    commandsHeard.clear();
    typeIntoTheLoop([] { altWith('T'); });
    EXPECT_TRUE(commandsHeard.empty()) << "Alt+t under automatic disposal";
}

} // namespace

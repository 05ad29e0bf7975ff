// Accelerators: the program's table turns keys into the frame's commands, through the state
// its menu has when WM_INITMENU has brought it up to date.
#include "user/user_test_support.h"

#include <platform/menu.h>

namespace {

// Queues keystrokes for a frame that carries the program's menu and checks which commands come
// out. The loop offers each message to TranslateAccelerator before it is translated and
// dispatched, and the Recorder logs what the frame is sent on the way: WM_INITMENU,
// WM_INITMENUPOPUP, WM_COMMAND or WM_SYSCOMMAND. SetUp loads the table, makes the frame and
// empties the log, so the counts in a test start at zero. A test may set onInitMenu to change the
// menu at the moment the frame is asked about it.
constexpr WORD emptyTrash = 100;
constexpr WORD refresh = 200;

class AcceleratorTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        accelerators = LoadAccelerators(1, "ZqAccel");
        frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                             LoadMenu(1, "ZqMenu"), 1, nullptr);
        Recorder::handlers()[frame] = [this](HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
            // Looked up at each message, so a test can set, replace or clear onInitMenu long after
            // SetUp.
            if (message == WM_INITMENU && onInitMenu) onInitMenu(static_cast<HMENU>(wParam));
            return DefWindowProc(hwnd, message, wParam, lParam);
        };
        runUntilIdle();
        // Has to follow runUntilIdle, or messages from creating and showing the frame would be
        // counted as the test's own.
        Recorder::log().clear();
    }

    // The program's loop: accelerators first, then keys become characters.
    void runProgramLoop() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // A message that became a command stops here. Dispatched as well, its Alt key could
            // reach the menu a second way.
            if (TranslateAccelerator(frame, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> ids;
        for (const LoggedMessage& logged : Recorder::of(frame, WM_COMMAND)) {
            ids.push_back(logged.wParam);
            // The high word of lParam is 1 for an accelerator and 0 for a menu choice, so each
            // call of this helper also checks where the commands came from.
            EXPECT_EQ(HIWORD(static_cast<DWORD>(logged.lParam)), 1); // from an accelerator
        }
        return ids;
    }

    HACCEL accelerators = 0;
    HWND frame = 0;
    std::function<void(HMENU)> onInitMenu;
};

struct KeyStroke {
    const char* what;
    std::vector<int> held; // pressed before the key and released after it
    int key;
    // Empty when the keystroke must give no command at all.
    std::optional<WORD> command;
};

class AcceleratorKeysTest : public AcceleratorTest,
                            public ::testing::WithParamInterface<KeyStroke> {};

TEST_P(AcceleratorKeysTest, EachKeyGivesItsCommandAndNoMenuOpens) {
    const KeyStroke& stroke = GetParam();
    for (int key : stroke.held)
        keyDown(key);
    pressKey(stroke.key);
    // Released in reverse order, as nested keys are. The loop starts after the last key is up, so
    // a modifier has to count as held from the time of the keystroke, not from the keyboard's
    // state when the loop runs.
    for (auto key = stroke.held.rbegin(); key != stroke.held.rend(); ++key)
        keyUp(*key);
    runProgramLoop();

    // Comparing whole lists also catches a command sent twice. AltT expects {100},
    // TWithoutAltIsALetter an empty list.
    const std::vector<WPARAM> expected =
        stroke.command ? std::vector<WPARAM>{*stroke.command} : std::vector<WPARAM>{};
    EXPECT_EQ(commands(), expected);
    // Alt+F is the Disk Free Space command, not the File menu.
    EXPECT_EQ(Recorder::count(frame, WM_SYSCOMMAND), 0);
    // An Alt key that reached the menu and matched nothing there would beep.
    EXPECT_EQ(beepCount(), 0);
}

// The text in what becomes the test's name, so it must be unique and made of letters and digits.
// The rows with {} as command hold the right key with the wrong modifier.
INSTANTIATE_TEST_SUITE_P(
    ZqAccel, AcceleratorKeysTest,
    ::testing::Values(
        KeyStroke{"AltF4", {VK_MENU}, VK_F4, 101}, KeyStroke{"F5", {}, VK_F5, refresh},
        KeyStroke{"AltT", {VK_MENU}, 'T', emptyTrash}, KeyStroke{"AltM", {VK_MENU}, 'M', 300},
        KeyStroke{"AltC", {VK_MENU}, 'C', 301}, KeyStroke{"AltD", {VK_MENU}, 'D', 201},
        KeyStroke{"AltF", {VK_MENU}, 'F', 210}, KeyStroke{"AltS", {VK_MENU}, 'S', 202},
        KeyStroke{"ShiftF5IsNotF5", {VK_SHIFT}, VK_F5, {}},
        KeyStroke{"ControlF4IsNotAltF4", {VK_CONTROL}, VK_F4, {}},
        KeyStroke{"TWithoutAltIsALetter", {}, 'T', {}}),
    [](const ::testing::TestParamInfo<KeyStroke>& info) { return info.param.what; });

TEST_F(AcceleratorTest, AnUpperCaseLetterIsNotTheLowerCaseAccelerator) {
    keyDown(VK_MENU);
    keyDown(VK_SHIFT);
    // The same key with Alt alone gives emptyTrash in the AltT row. Here Shift makes the
    // difference.
    pressKey('T');
    keyUp(VK_SHIFT);
    keyUp(VK_MENU);
    runProgramLoop();
    EXPECT_TRUE(commands().empty());
}

TEST_F(AcceleratorTest, WmInitMenuComesFirstAndAGrayedItemSendsNothing) {
    // As the frame's WM_INITMENU grays Refresh while the trash is active.
    bool grayRefresh = false;
    std::vector<int> commandsAtInitMenu;
    onInitMenu = [&](HMENU menu) {
        EXPECT_EQ(menu, GetMenu(frame));
        // The number of commands already logged shows the order: WM_INITMENU must arrive before
        // the command it belongs to.
        commandsAtInitMenu.push_back(Recorder::count(frame, WM_COMMAND));
        // The item changes inside WM_INITMENU, so its state has to be read after that message
        // returns.
        if (grayRefresh) EnableMenuItem(menu, refresh, MF_BYCOMMAND | MF_GRAYED);
    };
    pressKey(VK_F5);
    runProgramLoop();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));

    grayRefresh = true;
    pressKey(VK_F5);
    runProgramLoop();
    // The second F5 still asked the frame, with one command logged by then, but added no command
    // of its own.
    EXPECT_EQ(commandsAtInitMenu, (std::vector<int>{0, 1}));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));
    // Grayed before, by the program itself: still nothing, and the key goes no further.
    onInitMenu = {};
    EnableMenuItem(GetMenu(frame), emptyTrash, MF_BYCOMMAND | MF_DISABLED);
    keyDown(VK_MENU);
    pressKey('T');
    keyUp(VK_MENU);
    runProgramLoop();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));
    // Alt+T was swallowed although its item is disabled. Passed on, it would have reached the menu
    // as WM_SYSCOMMAND.
    EXPECT_EQ(Recorder::count(frame, WM_SYSCOMMAND), 0);
}

TEST_F(AcceleratorTest, TheMenuIsBroughtUpToDateDownToTheItemsPopup) {
    const HMENU view = GetSubMenu(GetMenu(frame), 1);
    keyDown(VK_MENU);
    pressKey('D'); // Date, in View > Details
    keyUp(VK_MENU);
    runProgramLoop();
    const std::vector<LoggedMessage> popups = Recorder::of(frame, WM_INITMENUPOPUP);
    // View is announced before Details, from the outside in, though neither is shown.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].wParam, view);
    EXPECT_EQ(popups[1].wParam, GetSubMenu(view, 1));
    // The low word of lParam is the popup's position in its parent: Details is item 1 of View.
    EXPECT_EQ(LOWORD(static_cast<DWORD>(popups[1].lParam)), 1);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{201}));
}

TEST_F(AcceleratorTest, ACommandNotOnTheMenuIsSentWithoutWmInitMenu) {
    // The handle comes from the frame, so the menu is destroyed before the frame gives it up.
    DestroyMenu(GetMenu(frame));
    SetMenu(frame, 0);
    pressKey(VK_F5);
    runProgramLoop();
    EXPECT_EQ(Recorder::count(frame, WM_INITMENU), 0);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));
}

TEST_F(AcceleratorTest, WhileTheMouseIsCapturedTheMenuIsNotAskedButItsStateHolds) {
    EnableMenuItem(GetMenu(frame), emptyTrash, MF_BYCOMMAND | MF_GRAYED);
    // The capture suppresses WM_INITMENU. F5 still gives its command, and Alt+T is stopped by the
    // gray set above.
    SetCapture(frame);
    pressKey(VK_F5);
    keyDown(VK_MENU);
    pressKey('T');
    keyUp(VK_MENU);
    runProgramLoop();
    ReleaseCapture();
    EXPECT_EQ(Recorder::count(frame, WM_INITMENU), 0);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));
}

TEST_F(AcceleratorTest, ADisabledWindowTakesNoAccelerators) {
    EnableWindow(frame, FALSE);
    // Made by hand and never queued, so the very same message can be tried with the frame disabled
    // and then enabled.
    MSG f5{frame, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(frame, accelerators, &f5));
    EnableWindow(frame, TRUE);
    EXPECT_TRUE(TranslateAccelerator(frame, accelerators, &f5));
    EXPECT_EQ(commands(), (std::vector<WPARAM>{refresh}));
}

// Alt may be let go before the key it was held for. That key went down all the same, so no
// menu opens, though the accelerator took it before any window saw it.
TEST_F(AcceleratorTest, LettingGoOfAltBeforeF4OpensNoMenu) {
    keyDown(VK_MENU);
    keyDown(VK_F4);
    // Alt goes up while F4 is still down. Seen alone, its release would look like a bare Alt,
    // which selects the menu bar.
    keyUp(VK_MENU);
    keyUp(VK_F4);
    runProgramLoop();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{101}));
    EXPECT_EQ(Recorder::count(frame, WM_SYSCOMMAND), 0);
}

TEST_F(AcceleratorTest, TablesLoadOnceAndUnknownOnesFail) {
    EXPECT_NE(accelerators, 0);
    // The name matches in any case, and a second load gives the same handle back.
    EXPECT_EQ(LoadAccelerators(1, "zqaccel"), accelerators);
    EXPECT_EQ(LoadAccelerators(1, "NoSuchTable"), 0);
    MSG f5{frame, WM_KEYDOWN, VK_F5, 1, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(frame, 0, &f5));
    // The next number after a real handle stands for a handle that was not given out.
    EXPECT_FALSE(TranslateAccelerator(frame, static_cast<HACCEL>(accelerators + 1), &f5));
    EXPECT_FALSE(TranslateAccelerator(frame, accelerators, nullptr));
    EXPECT_TRUE(commands().empty());
}

} // namespace

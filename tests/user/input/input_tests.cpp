/*
 * Feeds synthetic mouse, wheel and key input into the headless display and checks the window
 * messages that come out of it. The input waits until runUntilIdle takes it, and Recorder logs
 * what each window receives, so a test queues its input, drains it and then reads the log.
 * Handlers placed in Recorder::handlers() replace a window's default answer where a test needs its
 * own. The hit-testing tests inject nothing: they ask through SendMessage or WindowFromPoint and
 * get their answer directly.
 */
#include "user/user_test_support.h"

#include "display/headless_backend.h"

namespace {

using InputTest = WindowTest;

// Injected input takes screen coordinates, so a place known relative to a window's client area is
// converted here first.
POINT screenPointOf(HWND hwnd, int x, int y) {
    POINT point{x, y};
    ClientToScreen(hwnd, &point);
    return point;
}

void clickAt(POINT point) {
    clickMouse(point.x, point.y);
}

TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndTheKeysHeld) {
    const HWND parent = makeWindow(WS_BORDER, {50, 50, 250, 250});
    const HWND child = makeWindow(0, {10, 20, 110, 120}, parent);
    const POINT at = screenPointOf(child, 7, 9);
    keyDown(VK_CONTROL);
    keyDown(VK_SHIFT);
    clickAt(at);
    // Both keys go up before the queue is drained, yet the press must still report them: the flags
    // belong to the moment of the input, not to the moment of delivery.
    keyUp(VK_SHIFT);
    keyUp(VK_CONTROL);
    runUntilIdle();
    const std::vector<LoggedMessage> presses = Recorder::of(child, WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, point(7, 9));
    EXPECT_EQ(presses[0].wParam, MK_LBUTTON | MK_CONTROL | MK_SHIFT);
    const std::vector<LoggedMessage> releases = Recorder::of(child, WM_LBUTTONUP);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].wParam, MK_CONTROL | MK_SHIFT); // the button is up by then
    EXPECT_EQ(Recorder::count(parent, WM_LBUTTONDOWN), 0);

    // With Control and Shift up again, wParam must be MK_RBUTTON alone, so nothing of the earlier
    // state may linger.
    pressMouse(at.x, at.y, VK_RBUTTON);
    releaseMouse(at.x, at.y, VK_RBUTTON);
    runUntilIdle();
    EXPECT_EQ(Recorder::of(child, WM_RBUTTONDOWN).at(0).wParam, MK_RBUTTON);
    EXPECT_EQ(Recorder::count(child, WM_RBUTTONUP), 1);
}

TEST_F(InputTest, CaptureKeepsADragWithItsWindowAcrossOthers) {
    const HWND source = makeWindow(0, {0, 0, 100, 100});
    const HWND other = makeWindow(0, {200, 0, 300, 100});
    Recorder::handlers()[source] = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The capture is taken while the press is being handled, so the moves that follow it are
        // already routed to this window.
        if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    pressMouse(50, 50);
    moveMouse(250, 50); // over the other window
    // Draining after each move keeps them separate messages. Windows merges mouse moves that still
    // wait in the queue, and the count of two below relies on both arriving.
    runUntilIdle();
    moveMouse(400, 300); // over no window at all
    runUntilIdle();
    releaseMouse(250, 60);
    runUntilIdle();
    moveMouse(260, 60); // after the release: the other window again
    runUntilIdle();

    const std::vector<LoggedMessage> moves = Recorder::of(source, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    // The source lies at the screen origin, so its client coordinates equal the screen ones, even
    // for points outside its 100 by 100 area.
    EXPECT_EQ(moves[0].lParam, point(250, 50));
    EXPECT_EQ(moves[1].lParam, point(400, 300));
    EXPECT_EQ(Recorder::of(source, WM_LBUTTONUP).at(0).lParam, point(250, 60));
    EXPECT_EQ(Recorder::count(other, WM_LBUTTONUP), 0);
    EXPECT_EQ(Recorder::count(other, WM_MOUSEMOVE), 1);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem) {
    // CreateWindow takes a width and a height, while the rectangles given to makeWindow hold the
    // right and bottom edges.
    const HWND asking =
        CreateWindow("DoubleClicker", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
    const HWND plain = makeWindow(0, {200, 0, 300, 100});
    doubleClickMouse(50, 50);
    doubleClickMouse(250, 50);
    runUntilIdle();
    // The same four button events give down, up, double click, up to the class that asks, and
    // down, up, down, up to the other.
    EXPECT_EQ(Recorder::count(asking, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Recorder::count(asking, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(Recorder::count(plain, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(Recorder::count(plain, WM_LBUTTONDBLCLK), 0);

    // The second press of a pair on another window is a plain press there.
    clickMouse(250, 50);
    // The last argument marks this press as the second of a pair. Because the first one went to
    // the other window, it counts as a down here: downs rise from 1 to 2 and double clicks stay at
    // 1.
    display::injectMouseButton(VK_LBUTTON, true, 50, 50, 2);
    releaseMouse(50, 50);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(asking, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(Recorder::count(asking, WM_LBUTTONDOWN), 2);
}

TEST_F(InputTest, HitTestingTellsClientCaptionBordersBoxesAndScrollBars) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                        WS_VSCROLL | WS_HSCROLL;
    const HWND hwnd = makeWindow(style, {100, 100, 300, 260});
    // The sizes are read from the system metrics so that the points below follow the layout
    // whatever the metrics are.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        int x, y, expected;
    };
    // The right and bottom edges are exclusive, so the last column is 299 and the last row 259.
    // With a frame of 4 and a bar of 16, for example, the vertical bar is probed at x = 300 - 4 -
    // 8 = 288, its middle.
    const Case cases[] = {
        {150, 180, HTCLIENT},
        {180, 100 + frame + 5, HTCAPTION},
        {100 + frame + 3, 100 + frame + 5, HTSYSMENU},
        {300 - frame - 3, 100 + frame + 5, HTMAXBUTTON},
        {300 - frame - GetSystemMetrics(SM_CXSIZE) - 3, 100 + frame + 5, HTMINBUTTON},
        {100, 180, HTLEFT},
        {299, 180, HTRIGHT},
        {180, 100, HTTOP},
        {180, 259, HTBOTTOM},
        {100, 100, HTTOPLEFT},
        {299, 259, HTBOTTOMRIGHT},
        {300 - frame - bar / 2, 100 + frame + caption + 20, HTVSCROLL},
        {150, 260 - frame - bar / 2, HTHSCROLL},
        {300 - frame - 2, 260 - frame - 2, HTNOWHERE}, // the corner between the bars
        {310, 180, HTNOWHERE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, point(c.x, c.y)), c.expected)
            << c.x << "," << c.y;
    }
    // A thin border cannot be dragged to size the window, so it answers HTBORDER where a thick
    // frame names the side.
    const HWND bordered = makeWindow(WS_BORDER, {400, 100, 500, 200});
    EXPECT_EQ(SendMessage(bordered, WM_NCHITTEST, 0, point(400, 150)), HTBORDER);
}

TEST_F(InputTest, NonClientPressesBecomeNonClientMessagesWithTheHitCode) {
    const HWND hwnd = makeWindow(WS_CAPTION | WS_VSCROLL, {100, 100, 300, 260});
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // A press on the thin border: a caption press would start the move loop, which takes
    // the release itself.
    clickMouse(rect.left, 200);
    runUntilIdle();
    const std::vector<LoggedMessage> presses = Recorder::of(hwnd, WM_NCLBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].wParam, HTBORDER);
    EXPECT_EQ(presses[0].lParam, point(rect.left, 200)); // screen coordinates
    EXPECT_EQ(Recorder::count(hwnd, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder::count(hwnd, WM_NCLBUTTONUP), 1);
    // Five pixels in from the right edge is past the thin border and over the vertical scroll bar.
    moveMouse(rect.right - 5, 200);
    runUntilIdle();
    EXPECT_EQ(Recorder::of(hwnd, WM_NCMOUSEMOVE).back().wParam, HTVSCROLL);
}

TEST_F(InputTest, WindowFromPointFindsTheDeepestVisibleEnabledWindow) {
    const HWND frame = makeWindow(WS_BORDER, {0, 0, 400, 400});
    const HWND child = makeWindow(WS_CAPTION, {10, 10, 210, 210}, frame);
    const HWND grandchild = makeWindow(0, {10, 10, 60, 60}, child);
    // Created without WS_VISIBLE, it covers 100 to 150 in the child both ways, so the probe at
    // (120, 120) falls on it and must pass through to the child.
    const HWND hidden =
        CreateWindow("Recorder", "", WS_CHILD, 100, 100, 50, 50, child, 0, 1, nullptr);
    const HWND disabled = makeWindow(WS_DISABLED, {300, 300, 350, 350}, frame);
    // It overlaps the frame from x = 350 to 400 and is created last, which puts it in front there.
    const HWND popup = makeWindow(0, {350, 0, 450, 100});
    // A missing window would also never be found, so the handle is checked to make the hidden case
    // mean something.
    EXPECT_NE(hidden, 0);

    struct Case {
        POINT point;
        HWND expected;
    };
    const Case cases[] = {
        {screenPointOf(grandchild, 5, 5), grandchild},
        {screenPointOf(child, 120, 120), child}, // where the hidden one would be
        {{20, 15}, child},                       // its caption is still the child
        {screenPointOf(frame, 310, 310), frame}, // a disabled child: its parent answers
        {{360, 50}, popup},                      // in front of the frame
        {{500, 450}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(SendMessage(child, WM_NCHITTEST, 0, point(20, 15)), HTCAPTION);
    EXPECT_EQ(disabled != 0, true);
}

TEST_F(InputTest, KeysGoToTheFocusAndTranslateIntoCharacters) {
    const HWND hwnd = makeWindow(0, {0, 0, 100, 100});
    SetFocus(hwnd);
    pressKey('A');
    keyDown(VK_SHIFT);
    pressKey('B');
    keyUp(VK_SHIFT);
    pressKey(VK_RETURN);
    keyDown(VK_CONTROL);
    // Control turns a letter into its control character: 'C' is 67, and 67 - 64 gives the 3
    // expected at the end of the string.
    pressKey('C');
    keyUp(VK_CONTROL);
    pressKey(VK_LEFT); // types nothing
    runUntilIdle();
    std::string typed;
    for (const LoggedMessage& logged : Recorder::of(hwnd, WM_CHAR)) {
        typed += static_cast<char>(logged.wParam);
    }
    // The letters are told apart by Shift alone: 'A' pressed without it types a small a, 'B' with
    // it a capital B.
    EXPECT_EQ(typed, std::string("aB\r\x03"));
    EXPECT_EQ(Recorder::count(hwnd, WM_KEYDOWN), 7); // A, Shift, B, Enter, Control, C, Left
    EXPECT_EQ(Recorder::count(hwnd, WM_SYSKEYDOWN), 0);
    EXPECT_EQ(Recorder::of(hwnd, WM_KEYUP).back().wParam, VK_LEFT);
}

TEST_F(InputTest, AltMakesSystemKeysAndSystemCharacters) {
    const HWND hwnd = makeWindow(0, {0, 0, 100, 100});
    SetFocus(hwnd);
    keyDown(VK_MENU);
    pressKey('F');
    keyUp(VK_MENU);
    // F10 is a system key even without Alt, which is why a third WM_SYSKEYDOWN is expected.
    pressKey(VK_F10);
    runUntilIdle();
    const std::vector<LoggedMessage> systemDowns = Recorder::of(hwnd, WM_SYSKEYDOWN);
    ASSERT_EQ(systemDowns.size(), 3u); // Alt, F, F10
    // The key message carries the virtual key, a capital letter in any case, while the character
    // below is small because Shift is up.
    EXPECT_EQ(systemDowns[1].wParam, 'F');
    EXPECT_NE(static_cast<DWORD>(systemDowns[1].lParam) & (1u << 29), 0u); // Alt was down
    const std::vector<LoggedMessage> systemChars = Recorder::of(hwnd, WM_SYSCHAR);
    ASSERT_EQ(systemChars.size(), 1u);
    EXPECT_EQ(systemChars[0].wParam, 'f');
    EXPECT_EQ(Recorder::count(hwnd, WM_CHAR), 0);
    // Alt with F4 closes the window.
    keyDown(VK_MENU);
    pressKey(VK_F4);
    keyUp(VK_MENU);
    runUntilIdle();
    // The log outlives the window, so the message can still be counted after the default handling
    // of WM_CLOSE has destroyed it.
    EXPECT_EQ(Recorder::count(hwnd, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InputTest, TheKeyStateFollowsTheMessagesTaken) {
    const HWND hwnd = makeWindow(0, {0, 0, 100, 100});
    SetFocus(hwnd);
    int shiftDuringB = 0;
    Recorder::handlers()[hwnd] = [&](HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
        // GetKeyState is negative while a key is down. Shift has already been released when this
        // runs, so only a state that advances with each message taken still shows it held.
        if (message == WM_KEYDOWN && wParam == 'B') shiftDuringB = GetKeyState(VK_SHIFT);
        return DefWindowProc(self, message, wParam, lParam);
    };
    keyDown(VK_SHIFT);
    pressKey('B');
    keyUp(VK_SHIFT);
    runUntilIdle();
    EXPECT_LT(shiftDuringB, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, TheClassCursorIsSetOnEveryMove) {
    const HWND hwnd = makeWindow(0, {0, 0, 100, 100});
    const HCURSOR beam = LoadCursor(0, IDC_IBEAM);
    ASSERT_NE(beam, 0);
    SetClassWord(hwnd, GCW_HCURSOR, beam);
    // Another cursor is put up first, so the beam found later can only have come from the move.
    SetCursor(LoadCursor(0, IDC_WAIT));
    moveMouse(50, 50);
    runUntilIdle();
    const std::vector<LoggedMessage> asked = Recorder::of(hwnd, WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].lParam, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(display::headlessBackend()->cursor(), nullptr); // the host shows it
    // SetCursor returns the cursor it replaces, so this one call both reads the current cursor and
    // takes it away for the next check.
    EXPECT_EQ(SetCursor(0), beam);
    EXPECT_EQ(display::headlessBackend()->cursor(), nullptr);
}

TEST_F(InputTest, APressOnAnInactiveWindowActivatesIt) {
    const HWND first = makeWindow(0, {0, 0, 100, 100});
    const HWND second = makeWindow(0, {200, 0, 300, 100});
    // The second window must not be active already, or the click would have nothing to activate.
    SetActiveWindow(first);
    clickMouse(250, 50);
    runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    EXPECT_EQ(Recorder::count(second, WM_MOUSEACTIVATE), 1);
    // The press that activates the window is not swallowed: it still arrives as a button message.
    EXPECT_EQ(Recorder::count(second, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, ADoubleClickOnAnIconAsksWhetherItMayOpen) {
    const HWND parent = makeWindow(0, {0, 0, 300, 300});
    const HWND hwnd = makeWindow(WS_CAPTION | WS_THICKFRAME, {10, 10, 200, 150}, parent);
    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    bool mayOpen = false;
    Recorder::handlers()[hwnd] = [&](HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
        // Both returns must have the same type for the lambda's return type to be deduced, hence
        // the explicit LRESULT.
        if (message == WM_QUERYOPEN) return LRESULT{mayOpen ? TRUE : FALSE};
        return DefWindowProc(self, message, wParam, lParam);
    };
    const POINT icon = windowCenter(hwnd);
    doubleClickMouse(icon.x, icon.y);
    runUntilIdle();
    // A minimized window counts as caption all over, so the double click arrives as a non-client
    // message.
    EXPECT_EQ(Recorder::of(hwnd, WM_NCLBUTTONDBLCLK).at(0).wParam, HTCAPTION);
    EXPECT_EQ(Recorder::count(hwnd, WM_QUERYOPEN), 1);
    EXPECT_TRUE(IsIconic(hwnd));
    // The handler holds this flag by reference, so the next double click gets the new answer. The
    // refused icon has not moved, and the same point still hits it.
    mayOpen = true;
    doubleClickMouse(icon.x, icon.y);
    runUntilIdle();
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(InputTest, TheWheelReachesTheFocusWindow) {
    const HWND hwnd = makeWindow(0, {0, 0, 100, 100});
    SetFocus(hwnd);
    display::injectMouseWheel(50, 50, -2);
    runUntilIdle();
    const std::vector<LoggedMessage> turns = Recorder::of(hwnd, WM_MOUSEWHEEL);
    ASSERT_EQ(turns.size(), 1u);
    // The turn is read as a signed 16-bit value. With WHEEL_DELTA at 120, two notches back are
    // -240, which would read as 65296 without the sign.
    EXPECT_EQ(static_cast<std::int16_t>(turns[0].wParam), -2 * WHEEL_DELTA);
}

} // namespace

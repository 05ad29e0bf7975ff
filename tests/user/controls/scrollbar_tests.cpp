/*
 * Drives window scroll bars and the ScrollBar control with range and position calls and with mouse
 * clicks at computed pixels, then checks the positions kept, the pixels painted and the messages
 * sent. What a window received is taken from the log shared through Recorder: scrollsOf filters
 * and unpacks it, and codesOf reduces the result to the order of events. Mouse input has to be run
 * through the queue with runUntilIdle before the log is read or the thumb is moved again.
 */
#include "user/control_test_support.h"

namespace {

// One WM_VSCROLL or WM_HSCROLL with its lParam taken apart. The position carries meaning for the
// thumb codes, and control is 0 when the bar belongs to the window itself.
struct ScrollMessage {
    UINT message;
    WPARAM code;
    int position;
    HWND control;
};

class ScrollBarTest : public ControlTest {
  protected:
    // A window of 200 by 200 at 100, 100 with a vertical bar.
    HWND makeScrolled(DWORD bars = WS_VSCROLL) {
        // The rectangle gives edges, not a size, so 100 to 300 makes 200 pixels each way.
        const HWND hwnd = makeWindow(bars, {100, 100, 300, 300});
        runUntilIdle();
        return hwnd;
    }

    // Returns copies in the order logged, so the result stays valid if the log is cleared later.
    static std::vector<ScrollMessage> scrollsOf(HWND hwnd) {
        std::vector<ScrollMessage> found;
        for (const LoggedMessage& logged : Recorder::log()) {
            if (logged.hwnd != hwnd ||
                (logged.message != WM_VSCROLL && logged.message != WM_HSCROLL)) {
                continue;
            }
            found.push_back({logged.message, logged.wParam, GET_WM_SCROLL_POS(logged.lParam),
                             GET_WM_SCROLL_HWND(logged.lParam)});
        }
        return found;
    }

    static std::vector<WPARAM> codesOf(const std::vector<ScrollMessage>& scrolls) {
        std::vector<WPARAM> codes;
        for (const ScrollMessage& scroll : scrolls)
            codes.push_back(scroll.code);
        return codes;
    }

    // Thickness of a bar and length of its arrows and thumb in pixels; the click positions below
    // are all worked out from it.
    static constexpr int bar = 16;
};

TEST_F(ScrollBarTest, ThePositionStaysWithinTheRange) {
    const HWND hwnd = makeScrolled();
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    // The position 0 lies below the new minimum, so setting the range alone lifts it to 10.
    SetScrollRange(hwnd, SB_VERT, 10, 20, FALSE);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 10);
    // SetScrollPos answers the position before the call: first 10, then 15, although the 99 asked
    // for in the second call is cut to 20.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 15, TRUE), 10);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 99, TRUE), 15);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 20);
    SetScrollPos(hwnd, SB_VERT, -5, TRUE);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 10);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(hwnd, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 20);
    EXPECT_EQ(GetScrollPos(0, SB_VERT), 0);
}

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheBarAndTheClientGrows) {
    const HWND hwnd = makeScrolled();
    // Drops the WM_SIZE messages of creation, so that the count below covers the range change
    // alone.
    Recorder::log().clear();
    // A minimum equal to the maximum leaves nothing to scroll, so the bar goes and the client
    // widens from 184 to the full 200.
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    ASSERT_EQ(Recorder::count(hwnd, WM_SIZE), 1);
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE)[0].lParam, point(200, 200));
    SetScrollRange(hwnd, SB_VERT, 0, 5, TRUE);
    EXPECT_NE(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200 - bar);
    SendMessage(hwnd, WM_NCHITTEST, 0, point(300 - bar / 2, 200));
    // Hit testing takes screen coordinates: x 292 is the middle of the column from 284 to 300.
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, point(300 - bar / 2, 200)), HTVSCROLL);
}

TEST_F(ScrollBarTest, ArrowsAndTheShaftScrollByLinesAndPages) {
    const HWND hwnd = makeScrolled();
    SetScrollRange(hwnd, SB_VERT, 0, 10, TRUE);
    const int x = 300 - bar / 2;
    clickMouse(x, 300 - bar / 2); // the down arrow
    clickMouse(x, 250);           // the shaft below the thumb
    // The first two clicks must be handled while the thumb is still at the top, from 116 to 132.
    runUntilIdle();
    // The scroll messages do not move the thumb by themselves. At 10 it lies at the bottom of the
    // shaft, from 268 to 284, which puts y 150 above it.
    SetScrollPos(hwnd, SB_VERT, 10, TRUE);
    clickMouse(x, 150); // above it
    clickMouse(x, 100 + bar / 2);
    runUntilIdle();
    EXPECT_EQ(codesOf(scrollsOf(hwnd)),
              (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL, SB_PAGEUP,
                                   SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
    for (const ScrollMessage& scroll : scrollsOf(hwnd)) {
        EXPECT_EQ(scroll.message, WM_VSCROLL);
        EXPECT_EQ(scroll.control, 0);
    }
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, TheThumbFollowsTheMouseAndReportsWhereItIsLetGo) {
    const HWND hwnd = makeScrolled(WS_HSCROLL);
    SetScrollRange(hwnd, SB_HORZ, 0, 4, TRUE);
    // The shaft runs from 116 to 284; the thumb, 16 wide, travels 152 pixels, 38 per step.
    const int y = 300 - bar / 2;
    // 124 is the middle of the thumb at position 0, which covers 116 to 132.
    pressMouse(124, y);
    // The pointer ends 119 pixels from where it took hold; 119 / 38 is 3.1, which rounds to
    // position 3.
    moveMouse(124 + 3 * 38 + 5, y);
    releaseMouse(124 + 3 * 38 + 5, y);
    runUntilIdle();
    const std::vector<ScrollMessage> scrolls = scrollsOf(hwnd);
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[0].message, WM_HSCROLL);
    EXPECT_EQ(scrolls[0].code, SB_THUMBTRACK);
    EXPECT_EQ(scrolls[0].position, 3);
    EXPECT_EQ(scrolls[1].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[1].position, 3);
    EXPECT_EQ(scrolls[2].code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnAtThePositionsShareOfTheShaft) {
    const HWND hwnd = makeScrolled();
    SetScrollRange(hwnd, SB_VERT, 0, 2, TRUE);
    SetScrollPos(hwnd, SB_VERT, 2, TRUE);
    runUntilIdle();
    const HDC dc = GetWindowDC(hwnd);
    const int x = 200 - bar / 2;
    // A window DC counts from the window's corner, not the screen's. At the maximum the thumb
    // covers y 168 to 184, so 176 is its middle; y 24 is shaft just under the upper arrow.
    EXPECT_EQ(GetPixel(dc, x, 200 - 2 * bar + 8), GetSysColor(COLOR_BTNFACE)); // the thumb
    EXPECT_EQ(GetPixel(dc, x, bar + 8), GetSysColor(COLOR_SCROLLBAR));         // the shaft
    ReleaseDC(hwnd, dc);
}

TEST_F(ScrollBarTest, AScrollBarControlTellsItsParent) {
    const HWND control = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10,
                                      bar, 150, parent, 5, 1, nullptr);
    runUntilIdle();
    SetScrollRange(control, SB_CTL, 0, 3, TRUE);
    // The shaft is 118 long and the thumb travels 102 in three steps of 34, so at 1 it covers y 50
    // to 66, above the control's middle at 75.
    SetScrollPos(control, SB_CTL, 1, TRUE);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 1);
    clickWindow(control); // the shaft below the thumb
    const POINT arrow = onScreen(control, {bar / 2, 4});
    clickMouse(arrow.x, arrow.y);
    runUntilIdle();
    EXPECT_EQ(codesOf(scrollsOf(parent)),
              (std::vector<WPARAM>{SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
    // A control's messages go to its parent, so the handle is what tells the parent which bar was
    // used.
    for (const ScrollMessage& scroll : scrollsOf(parent))
        EXPECT_EQ(scroll.control, control);
    // The SB_CTL range belongs to the control itself and must not give it a window scroll bar as
    // well.
    EXPECT_EQ(GetWindowLong(control, GWL_STYLE) & WS_VSCROLL, 0);
}

} // namespace

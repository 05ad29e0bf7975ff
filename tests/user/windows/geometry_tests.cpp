/*
 * Checks the rectangles and coordinates the window manager works out: window against client area,
 * client against screen through nested parents, and the effect of moving, sizing, showing and
 * resizing the host. Helpers return rectangles by value so that whole ones can be compared in one
 * expectation. Sizes that depend on the platform are taken from GetSystemMetrics, while a plain
 * border is counted as one pixel. Messages are read from the Recorder log, which fills from a
 * window's creation on, so tests clear it first or look at the newest entry.
 */
#include "user/user_test_support.h"

namespace {

using GeometryTest = WindowTest;

// In screen coordinates, for child windows too.
RECT windowRect(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

// Starts at 0, 0, so right and bottom are the width and height.
RECT clientRect(HWND hwnd) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

TEST_F(GeometryTest, AdjustWindowRectAndTheClientAreaAgree) {
    struct Case {
        DWORD style;
        BOOL menu;
    };
    const Case cases[] = {{WS_POPUP, FALSE},
                          {WS_POPUP | WS_BORDER, FALSE},
                          {WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE},
                          {WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE},
                          {WS_POPUP | WS_DLGFRAME, FALSE},
                          {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, TRUE}};
    for (const Case& c : cases) {
        // The wanted client area. AdjustWindowRect grows it outwards, so left and top become zero
        // or negative. A one-pixel border gives -1, -1, 201, 101: a window of 202 by 102 made at
        // 30, 40 has its client origin at 31, 41, which is 30 - rect.left and 40 - rect.top.
        RECT rect{0, 0, 200, 100};
        ASSERT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
        EXPECT_LE(rect.left, 0);
        if (c.menu) {
            EXPECT_EQ(-rect.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
                                     GetSystemMetrics(SM_CXFRAME));
            continue; // no menu exists to give a real window one
        }
        const HWND hwnd =
            CreateWindow("Recorder", "", c.style | WS_POPUP, 30, 40, rect.right - rect.left,
                         rect.bottom - rect.top, 0, 0, 1, nullptr);
        EXPECT_TRUE(sameRect(clientRect(hwnd), {0, 0, 200, 100})) << std::hex << c.style;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, 30 - rect.left);
        EXPECT_EQ(origin.y, 40 - rect.top);
        DestroyWindow(hwnd);
    }
}

TEST_F(GeometryTest, ScrollBarsTakeTheirStripsFromTheClientArea) {
    // The border takes one pixel on each side, which leaves 100 by 80 for the client area and the
    // two bars.
    const HWND hwnd = makeWindow(WS_BORDER | WS_VSCROLL | WS_HSCROLL, {0, 0, 102, 82});
    const RECT client = clientRect(hwnd);
    EXPECT_EQ(client.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 80 - GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(GeometryTest, CoordinatesConvertThroughEveryParent) {
    const HWND outer = makeWindow(WS_BORDER, {100, 50, 400, 350});
    const HWND inner = makeWindow(WS_BORDER, {20, 30, 200, 200}, outer);
    const HWND deepest = makeWindow(0, {5, 6, 50, 50}, inner);
    POINT point{1, 2};
    ClientToScreen(deepest, &point);
    // One border pixel for each of the two bordered windows.
    EXPECT_EQ(point.x, 100 + 1 + 20 + 1 + 5 + 1);
    EXPECT_EQ(point.y, 50 + 1 + 30 + 1 + 6 + 2);
    ScreenToClient(deepest, &point);
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    // The client origin is 128 - 1 and 90 - 2, as the point lay at 1, 2. The window has no border,
    // so that is its corner too, and its size is 45 by 44.
    EXPECT_TRUE(sameRect(windowRect(deepest), {127, 88, 172, 132}));
}

TEST_F(GeometryTest, MovingAndSizingSendMoveAndSizeOnlyForWhatChanged) {
    const HWND parent = makeWindow(0, {0, 0, 300, 300});
    const HWND hwnd = makeWindow(0, {10, 10, 60, 60}, parent);
    // Drops what was logged during creation, so the counts below start from zero.
    Recorder::log().clear();
    MoveWindow(hwnd, 20, 10, 50, 50, TRUE);
    EXPECT_EQ(Recorder::count(hwnd, WM_MOVE), 1);
    EXPECT_EQ(Recorder::count(hwnd, WM_SIZE), 0);
    // SWP_NOMOVE makes the zero position meaningless. The window has no frame, so the client size
    // in WM_SIZE equals the window size of 70 by 80.
    SetWindowPos(hwnd, 0, 0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(Recorder::count(hwnd, WM_SIZE), 1);
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE)[0].lParam, point(70, 80));
    EXPECT_EQ(Recorder::count(hwnd, WM_MOVE), 1);
    RECT rect = windowRect(hwnd);
    EXPECT_TRUE(sameRect(rect, {20, 10, 90, 90}));
    // Now the zero size is ignored: 5 + 70 and 5 + 80 give the far corner.
    SetWindowPos(hwnd, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    rect = windowRect(hwnd);
    EXPECT_TRUE(sameRect(rect, {5, 5, 75, 85}));
}

TEST_F(GeometryTest, ShowCommandsKeepTheStateAndTellTheSize) {
    const HWND parent = makeWindow(0, {0, 0, 400, 300});
    const HWND hwnd = CreateWindow("Recorder", "", WS_CHILD | WS_CAPTION | WS_THICKFRAME, 10, 10,
                                   200, 100, parent, 0, 1, nullptr);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // ShowWindow returns whether the window was visible before the call, so FALSE here goes
    // together with a window that is visible afterwards.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWMINNOACTIVE));
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    ASSERT_FALSE(Recorder::of(hwnd, WM_SIZE).empty());
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE).back().wParam, SIZEICONIC);
    // An icon is all client: it paints itself.
    EXPECT_TRUE(sameRect(clientRect(hwnd),
                         {0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}));

    EXPECT_TRUE(ShowWindow(hwnd, SW_RESTORE));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE).back().wParam, SIZENORMAL);
    EXPECT_EQ(windowRect(hwnd).right - windowRect(hwnd).left, 200);

    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE).back().wParam, SIZEFULLSCREEN);
    // The log was not cleared, so this also shows that neither creating nor minimizing the window
    // asked for its limits.
    EXPECT_EQ(Recorder::count(hwnd, WM_GETMINMAXINFO), 1);
    // The frame lies outside the parent; the caption stays.
    const RECT client = clientRect(hwnd);
    // All 400 pixels of the parent's width are client area, since the side frames hang over its
    // edges.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300 - GetSystemMetrics(SM_CYCAPTION));

    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    // Minimized from the maximized state, the window still goes back to its normal 200 pixels, not
    // to the maximized size.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_EQ(windowRect(hwnd).right - windowRect(hwnd).left, 200); // back to before maximizing

    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(Recorder::of(hwnd, WM_SHOWWINDOW).back().wParam, FALSE);
}

TEST_F(GeometryTest, AChildIsVisibleOnlyWithItsParents) {
    // Made directly because makeWindow would add WS_VISIBLE. The child does have that style, yet
    // counts as hidden until its parent is shown.
    const HWND parent = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 50, 50, 0, 0, 1, nullptr);
    const HWND child = makeWindow(0, {0, 0, 10, 10}, parent);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(GeometryTest, TheFrameFillsTheHostWindowAndFollowsItsSize) {
    const HWND frame =
        CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    // The host draws the caption and border; the client area is the whole screen.
    EXPECT_TRUE(sameRect(clientRect(frame), {0, 0, screenWidth, screenHeight}));
    // The position and size asked for have no effect on the frame; the host alone decides them.
    MoveWindow(frame, 10, 10, 100, 100, TRUE);
    EXPECT_TRUE(sameRect(windowRect(frame), {0, 0, screenWidth, screenHeight}));

    display::injectResize(500, 400);
    // The new size reaches the frame only once the queue has run.
    runUntilIdle();
    EXPECT_TRUE(sameRect(clientRect(frame), {0, 0, 500, 400}));
    EXPECT_EQ(Recorder::of(frame, WM_SIZE).back().lParam, point(500, 400));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 500);
}

} // namespace

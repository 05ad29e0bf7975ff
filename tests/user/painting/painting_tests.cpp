/*
 * Checks which pixels the window manager lets each window change, which paint and erase messages
 * arrive, and which rectangles are presented to the host. Most tests make windows that fill their
 * client area with one colour, let runUntilIdle work off the queue, then invalidate, move or draw
 * and read the result back from the screen or through a device context. A new window's first
 * painting is still pending when it is created, so tests settle the queue before the step they are
 * about. Message counts come from the log in Recorder, which the base fixture clears for each
 * test.
 */
#include "user/user_test_support.h"

#include "display/backend.h"
#include "display/headless_backend.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF green = RGB(0, 160, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF white = RGB(255, 255, 255);

// Takes screen coordinates. The screen keeps red in bits 16 to 23 and blue in the low byte, while
// a COLORREF has them the other way round: the pixel 0x00FF0000 comes back as RGB(255, 0, 0),
// which is 0x000000FF.
COLORREF screenAt(int x, int y) {
    const std::uint32_t pixel = display::screen().row(y)[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Fills the whole client area whatever part needs painting and leaves the limits to the device
// context. The clipping tests rely on that: a pixel that keeps its old colour was kept by the
// clip, not by a smaller fill.
void fillClient(HDC dc, HWND hwnd, COLORREF colour) {
    RECT client;
    GetClientRect(hwnd, &client);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

class PaintingTest : public WindowTest {
  protected:
    // A window that paints its client area in one colour and counts its paintings.
    HWND paintedWindow(DWORD style, RECT rect, COLORREF colour, HWND parent = 0) {
        // Messages sent during creation come before the handler is set and go to the default
        // procedure. The first WM_PAINT waits in the queue, so the handler still gets it. For a
        // child, rect is in the parent's client coordinates.
        const HWND hwnd = makeWindow(style, rect, parent);
        // The handler holds this, so it must not outlive the fixture; WindowTest::TearDown clears
        // the handlers in time.
        Recorder::handlers()[hwnd] = [this, colour](HWND self, UINT message, WPARAM wParam,
                                                    LPARAM lParam) -> LRESULT {
            if (message != WM_PAINT) return DefWindowProc(self, message, wParam, lParam);
            PAINTSTRUCT paint;
            // BeginPaint also validates the update region. Without it the window would stay due
            // for painting and the queue would never run dry.
            const HDC dc = BeginPaint(self, &paint);
            lastPaintArea[self] = paint.rcPaint;
            fillClient(dc, self, colour);
            EndPaint(self, &paint);
            return 0;
        };
        return hwnd;
    }

    // Counts messages, not fills: Recorder logs WM_PAINT before the handler runs, whether it came
    // from the queue or straight from UpdateWindow.
    int paints(HWND hwnd) { return Recorder::count(hwnd, WM_PAINT); }

    // The bounding rectangle of each window's latest painting, in its client coordinates. A window
    // that has not painted through paintedWindow's handler has no entry.
    std::map<HWND, RECT> lastPaintArea;
};

TEST_F(PaintingTest, EraseSendsEraseBackgroundAndTheClassBackgroundFillsIt) {
    const HWND hwnd = makeWindow(0, {10, 10, 60, 60});
    runUntilIdle();
    EXPECT_EQ(screenAt(30, 30), white); // COLOR_WINDOW + 1, through DefWindowProc
    // The first painting has already erased once or more, so the checks below compare with this
    // count instead of a fixed number.
    const int erasedBefore = Recorder::count(hwnd, WM_ERASEBKGND);

    InvalidateRect(hwnd, nullptr, FALSE);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(hwnd, WM_ERASEBKGND), erasedBefore);
    InvalidateRect(hwnd, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(hwnd, WM_ERASEBKGND), erasedBefore + 1);
}

TEST_F(PaintingTest, PaintingIsClippedToTheUpdateRegion) {
    const HWND hwnd = paintedWindow(0, {0, 0, 100, 100}, red);
    runUntilIdle();
    // The new handler fills the entire client area in blue, so any red left over shows that the
    // clip held.
    Recorder::handlers()[hwnd] = [](HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT) return DefWindowProc(self, message, wParam, lParam);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(self, &paint);
        fillClient(dc, self, blue);
        EndPaint(self, &paint);
        return LRESULT{0};
    };
    // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 39 turn blue. The probes at
    // x = 35 and y = 45 lie just to the right of it and below it.
    const RECT part{10, 20, 30, 40};
    InvalidateRect(hwnd, &part, FALSE);
    runUntilIdle();
    EXPECT_EQ(screenAt(15, 25), blue);
    EXPECT_EQ(screenAt(35, 25), red);
    EXPECT_EQ(screenAt(15, 45), red);
}

TEST_F(PaintingTest, ValidatedUpdatedAndRedrawOffWindowsGetNoPaintFromTheQueue) {
    const HWND hwnd = paintedWindow(0, {0, 0, 100, 100}, red);
    // Must come before the queue runs: it cancels the painting still pending from the window's
    // creation, hence the count of 0.
    ValidateRect(hwnd, nullptr);
    runUntilIdle();
    EXPECT_EQ(paints(hwnd), 0);

    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd); // at once, not through the queue
    EXPECT_EQ(paints(hwnd), 1);
    MSG msg;
    // UpdateWindow has used up the update region, so no WM_PAINT is left to find.
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));

    SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(paints(hwnd), 1);
    // Nothing can be drawn on it either.
    const HDC dc = GetDC(hwnd);
    // With redraw off the clip of the device context is empty, and GetPixel answers CLR_INVALID
    // for a point outside the clip.
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);
    ReleaseDC(hwnd, dc);
    SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(paints(hwnd), 2);
}

TEST_F(PaintingTest, ClipSiblingsKeepsABackSiblingOffTheOneInFront) {
    // The parent has no border and sits at 0, 0, so child positions are screen positions too. The
    // front window overlaps the clipped one from 60 to 110 both ways, and the unclipped one from
    // 150 to 200 across and 60 to 110 down.
    const HWND parent = makeWindow(WS_CLIPCHILDREN, {0, 0, 300, 200});
    const HWND clipped = paintedWindow(WS_CLIPSIBLINGS, {10, 10, 110, 110}, red, parent);
    const HWND unclipped = paintedWindow(0, {150, 10, 250, 110}, green, parent);
    const HWND front = paintedWindow(0, {60, 60, 200, 160}, blue, parent); // over both
    runUntilIdle();
    ASSERT_EQ(screenAt(80, 80), blue);

    // Each back window paints all of itself again.
    for (HWND hwnd : {clipped, unclipped}) {
        // Drawing through GetDC invalidates nothing, so the front window is not asked to paint
        // again and cannot hide what was drawn over it.
        const HDC dc = GetDC(hwnd);
        fillClient(dc, hwnd, hwnd == clipped ? red : green);
        ReleaseDC(hwnd, dc);
    }
    EXPECT_EQ(screenAt(80, 80), blue); // clipped: the front window is left alone
    EXPECT_EQ(screenAt(40, 40), red);
    EXPECT_EQ(screenAt(170, 80), green); // without WS_CLIPSIBLINGS it paints over it
    const HDC dc = GetDC(clipped);
    // Client point 70, 70 of a window at 10, 10 is screen point 80, 80, inside the overlap.
    EXPECT_EQ(GetPixel(dc, 70, 70), CLR_INVALID); // under the front window
    ReleaseDC(clipped, dc);
    EXPECT_NE(front, 0);
}

TEST_F(PaintingTest, AParentWithoutClipChildrenPaintsFirstAndItsChildrenAgainAfter) {
    // Two pairs alike but for WS_CLIPCHILDREN, the second 300 pixels to the right: point 40, 40 in
    // one matches 340, 40 in the other.
    const HWND clipping = paintedWindow(WS_CLIPCHILDREN, {0, 0, 200, 200}, red);
    const HWND clippingChild = paintedWindow(0, {20, 20, 80, 80}, blue, clipping);
    const HWND plain = paintedWindow(0, {300, 0, 500, 200}, red);
    const HWND plainChild = paintedWindow(0, {20, 20, 80, 80}, blue, plain);
    runUntilIdle();
    EXPECT_EQ(screenAt(40, 40), blue);
    EXPECT_EQ(screenAt(340, 40), blue);

    // Serves as the starting count for both children, which holds because each has been painted
    // equally often so far.
    const int before = paints(clippingChild);
    InvalidateRect(clipping, nullptr, TRUE);
    InvalidateRect(plain, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(paints(clippingChild), before);  // clipped out of its parent's painting
    EXPECT_EQ(paints(plainChild), before + 1); // painted over, so painted again
    EXPECT_EQ(screenAt(40, 40), blue);
    EXPECT_EQ(screenAt(340, 40), blue);
    // Parents before children.
    std::vector<HWND> order;
    for (const LoggedMessage& logged : Recorder::log()) {
        if (logged.message == WM_PAINT && (logged.hwnd == plain || logged.hwnd == plainChild)) {
            order.push_back(logged.hwnd);
        }
    }
    // The log also holds the first round of paintings, so only the last two entries count. The
    // check keeps size() - 2 from wrapping below zero.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], plain);
    EXPECT_EQ(order.back(), plainChild);
}

TEST_F(PaintingTest, ChildrenAreClippedByTheirParentsClientArea) {
    // The border takes one pixel on each side, leaving screen pixels 1 to 98 as client area. The
    // child starts at 51 and would reach 150, but is cut off after 98.
    const HWND parent = paintedWindow(WS_BORDER, {0, 0, 100, 100}, red);
    const HWND child = paintedWindow(0, {50, 50, 150, 150}, blue, parent);
    runUntilIdle();
    EXPECT_EQ(screenAt(90, 90), blue);
    EXPECT_EQ(screenAt(99, 99), RGB(0, 0, 0)); // the parent's border
    EXPECT_NE(screenAt(120, 120), blue);
    const HDC dc = GetDC(child);
    // Client point 60, 60 of the child is screen point 111, 111, beyond the parent.
    EXPECT_EQ(GetPixel(dc, 60, 60), CLR_INVALID);
    ReleaseDC(child, dc);
}

TEST_F(PaintingTest, AWindowInFrontIsNotPaintedOverByTheChildrenBehindIt) {
    const HWND frame = paintedWindow(0, {0, 0, 300, 300}, white);
    const HWND child = paintedWindow(0, {0, 0, 300, 300}, red, frame);
    const HWND popup = paintedWindow(0, {100, 100, 200, 200}, blue);
    runUntilIdle();
    // Only the child is invalidated, and its area includes the place of the popup, which belongs
    // to another top-level window.
    InvalidateRect(child, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(screenAt(150, 150), blue);
    EXPECT_EQ(screenAt(50, 50), red);
    EXPECT_EQ(lastPaintArea.count(popup), 1u);
}

TEST_F(PaintingTest, MovingAWindowRepaintsWhatItUncovered) {
    const HWND parent = paintedWindow(WS_CLIPCHILDREN, {0, 0, 300, 300}, red);
    const HWND child = paintedWindow(0, {10, 10, 60, 60}, blue, parent);
    runUntilIdle();
    // The size stays 50 by 50 and the new place does not touch the old one, so the parent has the
    // full old rectangle to repaint.
    MoveWindow(child, 100, 100, 50, 50, TRUE);
    runUntilIdle();
    EXPECT_EQ(screenAt(20, 20), red);
    EXPECT_EQ(screenAt(120, 120), blue);
    // Only the uncovered part was asked of the parent.
    const RECT uncovered{10, 10, 60, 60};
    EXPECT_TRUE(EqualRect(&lastPaintArea[parent], &uncovered));
}

TEST_F(PaintingTest, OnlyChangedRectanglesReachTheHost) {
    const HWND hwnd = paintedWindow(0, {0, 0, 300, 300}, red);
    runUntilIdle();
    const RECT part{40, 50, 60, 70};
    InvalidateRect(hwnd, &part, FALSE);
    runUntilIdle();
    // The first runUntilIdle has already presented the whole window, so what counts here is the
    // round after it. The window sits at 0, 0, which makes client and screen rectangles the same.
    const std::vector<RECT>& presented = display::headlessBackend()->lastPresented();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(EqualRect(&presented[0], &part));
}

// A program busy with work of its own lets messages through with PeekMessage alone and never
// waits in GetMessage: what it painted meanwhile reaches the host all the same.
TEST_F(PaintingTest, WhatABusyProgramPaintsBetweenItsPeeksReachesTheHost) {
    const HWND hwnd = paintedWindow(0, {0, 0, 300, 300}, red);
    runUntilIdle();
    const RECT part{40, 50, 60, 70};
    InvalidateRect(hwnd, &part, FALSE);
    MSG msg;
    // Ends because the handler's BeginPaint validates the window; taking WM_PAINT with PM_REMOVE
    // would not do so. No runUntilIdle follows, since the peeks themselves must bring the painting
    // to the host.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    const std::vector<RECT>& presented = display::headlessBackend()->lastPresented();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(EqualRect(&presented[0], &part));
}

// Every pixel of the window, row by row, as its own device context reads them.
std::vector<COLORREF> windowPixels(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // A window device context starts at the window's outer corner and covers caption and frame, so
    // windows of equal size compare index by index wherever they stand.
    const HDC dc = GetWindowDC(hwnd);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.bottom - rect.top; ++y) {
        for (int x = 0; x < rect.right - rect.left; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(hwnd, dc);
    return pixels;
}

// A title longer than its caption is cut off between the system menu box and the minimize box:
// everything else of the window looks as it does without a title.
TEST_F(PaintingTest, ALongTitleStaysBetweenTheCaptionBoxes) {
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const RECT size{0, 0, 200, 80};
    const std::string longTitle(60, 'W');
    const HWND untitled = makeWindow(style, size);
    const HWND titled =
        makeWindow(style, {0, 100, size.right, 100 + size.bottom}, 0, longTitle.c_str());
    runUntilIdle();
    const std::vector<COLORREF> plain = windowPixels(untitled);
    const std::vector<COLORREF> withTitle = windowPixels(titled);
    ASSERT_EQ(plain.size(), withTitle.size());

    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int box = GetSystemMetrics(SM_CXSIZE);
    // The caption between the boxes: one box on the left, two on the right. With a frame of 4 and
    // boxes of 18, a window 200 wide leaves columns 22 to 159.
    const RECT space{frame + box, frame, size.right - frame - 2 * box,
                     frame + GetSystemMetrics(SM_CYCAPTION) - 1};
    int titlePixels = 0;
    int rightmostTitleColumn = -1;
    for (int y = 0; y < size.bottom; ++y) {
        for (int x = 0; x < size.right; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * size.right + x;
            const POINT point{x, y};
            if (!PtInRect(&space, point)) {
                // An assertion, so the first stray pixel ends the test instead of reporting
                // thousands.
                ASSERT_EQ(withTitle[at], plain[at]) << "title drawn at " << x << "," << y;
            } else if (withTitle[at] != plain[at]) {
                ++titlePixels;
                rightmostTitleColumn = std::max(rightmostTitleColumn, x);
            }
        }
    }
    EXPECT_GT(titlePixels, 0);
    // Cut off, not shortened to whole letters: the text runs up to the minimize box.
    EXPECT_GE(rightmostTitleColumn, space.right - 4);
}

// Two overlapping captioned windows on the frame, for a look at the platform's drawing.
TEST_F(PaintingTest, TwoOverlappingWindowsAsTheUserSeesThem) {
    const HWND frame = CreateWindow("DoubleClicker", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                    0, 0, 0, 0, 0, 1, nullptr);
    // Changes the class, not just this window. The two child windows are of class Recorder and
    // keep their own background.
    SetClassWord(frame, GCW_HBRBACKGROUND, COLOR_APPWORKSPACE + 1);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                        WS_CLIPSIBLINGS | WS_VISIBLE | WS_CHILD;
    const HWND back =
        CreateWindow("Recorder", "C:\\DOS\\*.*", style, 40, 40, 320, 220, frame, 0, 1, nullptr);
    const HWND front = CreateWindow("Recorder", "C:\\WINDOWS\\*.*", style, 200, 150, 320, 220,
                                    frame, 0, 1, nullptr);
    // Sent by hand to give this child the active caption colour; the other one keeps the inactive
    // colour.
    SendMessage(front, WM_NCACTIVATE, TRUE, 0);
    InvalidateRect(0, nullptr, TRUE);
    runUntilIdle();

    RECT frontRect;
    GetWindowRect(front, &frontRect);
    // The front window's caption covers the back window's body.
    EXPECT_EQ(screenAt(frontRect.left + 60, frontRect.top + 8), GetSysColor(COLOR_ACTIVECAPTION));
    RECT backRect;
    GetWindowRect(back, &backRect);
    EXPECT_EQ(screenAt(backRect.left + 60, backRect.top + 8), GetSysColor(COLOR_INACTIVECAPTION));
    const std::string path =
        std::string(::testing::TempDir()) + "tralo-two-overlapping-windows.png";
    // The picture is for people to look at; the test only checks that it could be written.
    EXPECT_TRUE(display::writeScreenPng(path.c_str()));
}

} // namespace

/*
 * Checks that drawing through a screen device context stays inside its visible region, that
 * queries answer relative to the context's origin, and that only changed pixels are presented. The
 * fixture sets up a headless screen and a context whose region has a corner cut out. Tests draw in
 * client coordinates, then look at the screen's own rows or at the backend's list of presented
 * rectangles, both in screen coordinates, 10 further right and down.
 */
#include "gdi/device_context.h"
#include "gdi/pixel.h"

#include <display/backend.h>
#include <display/headless_backend.h>
#include <platform/display_testing.h>
#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF SCREEN_BLACK = RGB(0, 0, 0);

// A window at (10,10)-(50,40) on a 64 by 48 screen, overlapped by a sibling in front at
// (30,5)-(60,25): the region the window manager would hand over for its client area.
class OverlappedWindow : public testing::Test {
  protected:
    void SetUp() override {
        display::useHeadless(64, 48);
        // The region is in screen coordinates. Subtracting the sibling leaves an L shape: columns
        // 10-29 in rows 10-24, and columns 10-49 in rows 25-39.
        gdi::Region visible(RECT{10, 10, 50, 40});
        visible.subtract(RECT{30, 5, 60, 25});
        dc = gdi::createScreenDC({10, 10}, visible);
    }
    void TearDown() override { DeleteDC(dc); }

    // Reads the screen directly, because GetPixel on the context gives no colour for clipped
    // pixels.
    static COLORREF screenPixel(int x, int y) { return gdi::colorOf(display::screen().row(y)[x]); }
    static bool inWindow(int x, int y) { return x >= 10 && x < 50 && y >= 10 && y < 40; }
    static bool underSibling(int x, int y) { return x >= 30 && x < 60 && y >= 5 && y < 25; }

    HDC dc = 0;
};

} // namespace

TEST_F(OverlappedWindow, DrawingReachesOnlyTheVisiblePart) {
    const HBRUSH red = CreateSolidBrush(RED);
    // On the screen this is (-10,-10)-(110,110), past every edge, so only clipping can confine the
    // fill.
    const RECT beyond{-20, -20, 100, 100};
    FillRect(dc, &beyond, red);
    SetBkColor(dc, RED);
    // Starts at screen (25,10), five columns left of the sibling, so the text also has to be
    // clipped.
    TextOut(dc, 15, 0, "WWWW", 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool visible = inWindow(x, y) && !underSibling(x, y);
            if (!visible) {
                ASSERT_EQ(screenPixel(x, y), SCREEN_BLACK) << x << "," << y;
            } else if (y >= 26) {
                // Visible pixels above row 26 go unchecked, since the text may have coloured them.
                ASSERT_EQ(screenPixel(x, y), RED) << x << "," << y;
            }
        }
    DeleteObject(red);
}

TEST_F(OverlappedWindow, ClipBoxAndGetPixelAnswerInClientCoordinates) {
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The box is the bounding rectangle of the L shape, so the missing corner does not shrink it:
    // (10,10)-(50,40) less the origin gives (0,0)-(40,30).
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);

    const HBRUSH red = CreateSolidBrush(RED);
    const RECT client{0, 0, 40, 30};
    FillRect(dc, &client, red);
    EXPECT_EQ(GetPixel(dc, 19, 0), RED);
    EXPECT_EQ(GetPixel(dc, 20, 0), CLR_INVALID); // under the sibling
    // Screen (30,25), the first row below the sibling, whose bottom edge is excluded.
    EXPECT_EQ(GetPixel(dc, 20, 15), RED);
    EXPECT_EQ(GetPixel(dc, 40, 29), CLR_INVALID); // beyond the client area
    EXPECT_EQ(GetPixel(dc, -1, 5), CLR_INVALID);
    DeleteObject(red);
}

TEST_F(OverlappedWindow, OnlyTheChangedPartIsPresented) {
    // Flushes what is pending, so that the next call presents the inversion alone.
    display::presentChanges();
    const RECT r{2, 3, 6, 5};
    InvertRect(dc, &r);
    display::presentChanges();
    const std::vector<RECT>& presented = display::headlessBackend()->lastPresented();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].left, 12);
    EXPECT_EQ(presented[0].top, 13);
    EXPECT_EQ(presented[0].right, 16);
    EXPECT_EQ(presented[0].bottom, 15);
}

TEST(ScreenDC, HiddenWindowDrawsNothing) {
    display::useHeadless(16, 16);
    const HDC dc = gdi::createScreenDC({4, 4}, gdi::Region());
    // Starts at ones, so the zero below shows that the box was written.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    PatBlt(dc, 0, 0, 8, 8, WHITENESS);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    // Screen (4,4) is the context's (0,0), where WHITENESS would have left a nonzero pixel.
    EXPECT_EQ(display::screen().row(4)[4], 0u);
    DeleteDC(dc);
}

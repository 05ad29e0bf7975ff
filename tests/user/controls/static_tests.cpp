/*
 * Creates Static controls of several kinds and judges them mainly by the pixels they paint.
 * makeStatic runs the queue until idle so that the control is drawn, and inkBounds then finds the
 * box around everything that differs from the background. The tests compare such boxes with each
 * other or with the control's size, which keeps them free of exact glyph shapes.
 */
#include "user/control_test_support.h"

namespace {

class StaticTest : public ControlTest {
  protected:
    // The instance matters for SS_ICON, where the text names an icon resource to be looked up in
    // it.
    HWND makeStatic(DWORD kind, LPCSTR text, RECT rect, HINSTANCE instance = 1) {
        const HWND control = CreateWindow("Static", text, WS_CHILD | WS_VISIBLE | kind, rect.left,
                                          rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                          parent, 100, instance, nullptr);
        runUntilIdle();
        return control;
    }

    // The columns and rows of the client area where something other than the background is.
    static RECT inkBounds(HWND hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        // The bottom right pixel stands for the background, so nothing may be drawn in that
        // corner.
        const COLORREF paper = pixel(hwnd, client.right - 1, client.bottom - 1);
        // Starts inside out, so the first ink pixel sets all four edges. With no ink, left stays
        // greater than right. Right and bottom are exclusive.
        RECT ink{client.right, client.bottom, 0, 0};
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (pixel(hwnd, x, y) == paper) continue;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
        }
        return ink;
    }
};

TEST_F(StaticTest, TextIsPlacedLeftOrCentred) {
    const RECT left = inkBounds(makeStatic(SS_LEFT, "Version 1.1", {10, 10, 210, 30}));
    EXPECT_LE(left.left, 1);
    const RECT centred = inkBounds(makeStatic(SS_CENTER, "Version 1.1", {10, 40, 210, 60}));
    // The control is 200 wide, so its middle is 100.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 2);
    EXPECT_EQ(centred.right - centred.left, left.right - left.left);
}

TEST_F(StaticTest, LongTextBreaksIntoLinesAtBlanks) {
    const int line = 16;
    const RECT one = inkBounds(makeStatic(SS_LEFT, "Tralo Utility", {10, 10, 300, 60}));
    EXPECT_LT(one.bottom, line + 1);
    const RECT wrapped =
        inkBounds(makeStatic(SS_LEFT, "Tralo Utility for Windows", {10, 70, 90, 140}));
    // Only 80 pixels wide, the text needs a third line: ink below 32 is past the first two lines
    // of 16.
    EXPECT_GT(wrapped.bottom, 2 * line);
    EXPECT_LE(wrapped.right, 80);
    const RECT cut =
        inkBounds(makeStatic(SS_LEFTNOWORDWRAP, "Tralo Utility for Windows", {10, 150, 90, 220}));
    EXPECT_LT(cut.bottom, line + 1);
}

TEST_F(StaticTest, TheMnemonicIsUnderlinedAndItsMarkerNotShown) {
    const RECT marked = inkBounds(makeStatic(SS_LEFT, "&File", {10, 10, 110, 30}));
    const RECT plain = inkBounds(makeStatic(SS_LEFT | SS_NOPREFIX, "File", {10, 40, 110, 60}));
    // No '&' is drawn; the line under the F may reach a pixel past its ink on either side.
    EXPECT_NEAR(marked.right - marked.left, plain.right - plain.left, 2);
    // None of the letters in "File" goes below the baseline, so the deeper ink is the underline.
    EXPECT_GT(marked.bottom, plain.bottom);
}

TEST_F(StaticTest, AnIconStaticTakesTheSizeOfTheIconItNames) {
    // A '#' and a number name a resource by its integer id, and instance 0 means the system's own
    // icons. The 10 by 10 size asked for gives way to the icon's.
    const HWND icon = makeStatic(SS_ICON, "#32516", {300, 10, 310, 20}, 0);
    RECT client;
    GetClientRect(icon, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
    const RECT ink = inkBounds(icon);
    // Holds only if something was drawn, since empty bounds are inside out.
    EXPECT_LT(ink.left, ink.right);
}

TEST_F(StaticTest, TheMouseGoesThroughToTheParent) {
    const HWND label = makeStatic(SS_LEFT, "&File name to match:", {10, 10, 200, 30});
    clickWindow(label);
    runUntilIdle();
    // A static answers hit tests as transparent, so the click lands on the window behind it.
    EXPECT_EQ(Recorder::count(parent, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

} // namespace

/*
 * Checks the system font's measurements and then text output against them. The layout tests draw
 * the same text by two routes onto canvases of equal size and compare all pixels, so no glyph
 * shape is written into a test. Expected positions come from GetTextExtent, which packs the width
 * into the low word and the height into the high word. The logical resolution is shared state
 * outside the canvases, so the test that changes it must put it back to 96.
 */
#include "canvas.h"

#include "gdi/device_caps.h"
#include "gdi/system_font.h"

#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

int widthOf(HDC dc, const char* text) {
    return LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
}

void textOut(HDC dc, int x, int y, const char* text) {
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Which columns of the canvas hold a pixel other than white.
std::pair<int, int> inkedColumns(const Canvas& canvas) {
    int first = canvas.width(), last = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.at(x, y) != WHITE) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST(SystemFont, IsSixteenPixelsHighAt96Dpi) {
    Canvas canvas(1, 1);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &metrics));
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 96);
    EXPECT_EQ(metrics.tmHeight, 16);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);
    EXPECT_GT(metrics.tmInternalLeading, 0);
    EXPECT_EQ(metrics.tmAveCharWidth, widthOf(canvas.dc(), "x"));
    EXPECT_GT(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_GE(metrics.tmMaxCharWidth, widthOf(canvas.dc(), "W"));
    EXPECT_EQ(metrics.tmWeight, 700);

    const POINT units = gdi::systemFont().dialogBaseUnits();
    EXPECT_EQ(units.y, 16);
    EXPECT_GT(units.x, metrics.tmAveCharWidth / 2);
    EXPECT_LT(units.x, metrics.tmMaxCharWidth);
}

TEST(SystemFont, GrowsWithTheLogicalPixelsPerInch) {
    Canvas canvas(1, 1);
    TEXTMETRIC at96{}, at144{};
    GetTextMetrics(canvas.dc(), &at96);
    // The canvas made before this call must follow the new resolution too; its device context is
    // not created again.
    gdi::setLogicalPixelsPerInch(144, 144);
    GetTextMetrics(canvas.dc(), &at144);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), LOGPIXELSY), 144);
    // Put back before the checks, because the other tests count on a cell 16 pixels high.
    gdi::setLogicalPixelsPerInch(96, 96);
    // 16 pixels at 96 scale to 16 * 144 / 96 = 24; one pixel either way is allowed for rounding.
    EXPECT_GE(at144.tmHeight, 23);
    EXPECT_LE(at144.tmHeight, 25);
    EXPECT_GT(at144.tmAveCharWidth, at96.tmAveCharWidth);
}

TEST(TextExtent, SumsTheAdvancesOfTheCharacters) {
    Canvas canvas(1, 1);
    const DWORD extent = GetTextExtent(canvas.dc(), "12 Entries", 10);
    EXPECT_EQ(HIWORD(extent), 16);
    // Cutting the text in two must not change its width, so no spacing may depend on pairs of
    // neighbouring characters. The run tests below build on this.
    EXPECT_EQ(LOWORD(extent), widthOf(canvas.dc(), "12") + widthOf(canvas.dc(), " Entries"));
    // Empty text has no width but still reports the full line height.
    EXPECT_EQ(GetTextExtent(canvas.dc(), "", 0), static_cast<DWORD>(MAKELONG(0, 16)));
    // Windows-1252 text: the euro sign and an accented letter have glyphs of their own.
    EXPECT_GT(widthOf(canvas.dc(), "\x80\xE9"), 0);
}

// The header lines are drawn as several runs that each start where the previous one ended.
TEST(TextOut, UpdateCurrentPositionRunsDrawLikeOneText) {
    Canvas runs(220, 20), whole(220, 20);
    SetTextAlign(runs.dc(), TA_UPDATECP);
    MoveTo(runs.dc(), 5, 1);
    // In this alignment mode TextOut starts at the current position and ignores the point passed,
    // hence the zeros. The blanks inside the parts matter, since they advance the position as
    // well.
    for (const char* part : {"12", " Entries - ", "1,234", " Bytes   "})
        textOut(runs.dc(), 0, 0, part);
    textOut(whole.dc(), 5, 1, "12 Entries - 1,234 Bytes   ");
    EXPECT_EQ(runs.pixels(), whole.pixels());
    // MoveTo returns the position it replaces, which is the only reason for calling it here.
    const DWORD position = MoveTo(runs.dc(), 0, 0);
    EXPECT_EQ(LOWORD(position), 5 + widthOf(runs.dc(), "12 Entries - 1,234 Bytes   "));
    EXPECT_EQ(HIWORD(position), 1);
}

TEST(TextOut, RightAlignedTextEndsAtThePoint) {
    Canvas right(120, 20), left(120, 20);
    SetBkMode(right.dc(), TRANSPARENT);
    SetBkMode(left.dc(), TRANSPARENT);
    SetTextAlign(right.dc(), TA_RIGHT);
    textOut(right.dc(), 100, 2, "1,234,567");
    // The left-aligned twin starts one text width before x = 100, so both cells cover the same
    // columns.
    textOut(left.dc(), 100 - widthOf(left.dc(), "1,234,567"), 2, "1,234,567");
    EXPECT_EQ(right.pixels(), left.pixels());
    const auto [first, last] = inkedColumns(right);
    EXPECT_LT(last, 100);
    EXPECT_GE(first, 100 - widthOf(right.dc(), "1,234,567"));

    // With the current position, right-aligned runs go leftwards.
    SetTextAlign(right.dc(), TA_RIGHT | TA_UPDATECP);
    MoveTo(right.dc(), 90, 0);
    textOut(right.dc(), 0, 0, "99");
    EXPECT_EQ(LOWORD(MoveTo(right.dc(), 0, 0)), 90 - widthOf(right.dc(), "99"));
}

TEST(TextOut, OpaqueFillsTheCellAndTransparentLeavesIt) {
    Canvas opaque(60, 20, RGB(0, 128, 0)), transparent(60, 20, RGB(0, 128, 0));
    SetBkColor(opaque.dc(), RGB(255, 255, 0));
    const int width = widthOf(opaque.dc(), "Ab");
    textOut(opaque.dc(), 3, 2, "Ab");
    SetBkMode(transparent.dc(), TRANSPARENT);
    textOut(transparent.dc(), 3, 2, "Ab");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            // The cell is as wide as the measured text and 16 rows high: drawn at y = 2, it covers
            // rows 2 to 17.
            const bool inCell = x >= 3 && x < 3 + width && y >= 2 && y < 18;
            const COLORREF o = opaque.at(x, y);
            const COLORREF t = transparent.at(x, y);
            if (!inCell) {
                ASSERT_EQ(o, RGB(0, 128, 0)) << x << "," << y;
            } else {
                ASSERT_TRUE(o == BLACK || o == RGB(255, 255, 0)) << x << "," << y;
            }
            // Outside the cell both sides are false, since neither canvas is black there; inside,
            // the glyph pixels must coincide.
            ASSERT_EQ(t == BLACK, o == BLACK) << x << "," << y; // the same ink
        }
}

TEST(TextOut, BaselineAndBottomAlignmentsMoveTheCellUp) {
    Canvas top(60, 40), baseline(60, 40), bottom(60, 40);
    TEXTMETRIC metrics{};
    GetTextMetrics(top.dc(), &metrics);
    textOut(top.dc(), 2, 4, "Hg");
    SetTextAlign(baseline.dc(), TA_BASELINE);
    // The point now names the baseline, so adding the ascent brings the top of the cell back to y
    // = 4. The bottom case adds the whole height for the same reason.
    textOut(baseline.dc(), 2, 4 + metrics.tmAscent, "Hg");
    SetTextAlign(bottom.dc(), TA_BOTTOM);
    textOut(bottom.dc(), 2, 4 + metrics.tmHeight, "Hg");
    EXPECT_EQ(baseline.pixels(), top.pixels());
    EXPECT_EQ(bottom.pixels(), top.pixels());
}

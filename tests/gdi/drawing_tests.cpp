/*
 * Checks lines, rectangles, fills and inversion by the exact pixels they leave on small canvases.
 * Shapes are compared as rows of text, with black as '#', so the expected result can be read as a
 * picture. Inversion starts from a gradient and compares complete pixel lists taken before and
 * after. Steps within a test build on each other, since the current position and the pixels
 * already drawn carry over to the next call.
 */
#include "canvas.h"

#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The canvas as rows of '#' (black) and '.' (anything else).
std::vector<std::string> blackPixels(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x)
            row += canvas.at(x, y) == BLACK ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Every pixel different, so that any change shows.
void paintGradient(Canvas& canvas) {
    // Red grows by 9 per column and green by 13 per row, which tells positions apart as long as
    // both fit in a byte, up to x = 28 and y = 19. The 12 by 9 canvas reaches 99 and 104.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.set(x, y, RGB(x * 9, y * 13, (x * y) % 256));
}

} // namespace

TEST(Lines, LeaveOutTheEndPoint) {
    Canvas canvas(7, 5);
    // MoveTo returns the position it replaces, x in the low word and y in the high word; a new
    // context starts at (0, 0).
    EXPECT_EQ(MoveTo(canvas.dc(), 1, 1), static_cast<DWORD>(MAKELONG(0, 0)));
    LineTo(canvas.dc(), 5, 1);
    // Starts at (5, 1), which the line before left undrawn, so the corner comes from this one. It
    // covers rows 1 to 3 and stops short of (5, 4).
    LineTo(canvas.dc(), 5, 4);
    MoveTo(canvas.dc(), 0, 2);
    // Draws (0, 2) and (1, 3) only.
    LineTo(canvas.dc(), 2, 4);
    EXPECT_EQ(blackPixels(canvas), (std::vector<std::string>{
                                       ".......",
                                       ".#####.",
                                       "#....#.",
                                       ".#...#.",
                                       ".......",
                                   }));
    // The position is the end point of the last line, although that pixel was not drawn.
    EXPECT_EQ(MoveTo(canvas.dc(), 0, 0), static_cast<DWORD>(MAKELONG(2, 4)));
}

TEST(Lines, NullPenDrawsNothingButMoves) {
    Canvas canvas(4, 1);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    LineTo(canvas.dc(), 3, 0);
    EXPECT_EQ(blackPixels(canvas), (std::vector<std::string>{"...."}));
    EXPECT_EQ(MoveTo(canvas.dc(), 0, 0), static_cast<DWORD>(MAKELONG(3, 0)));
}

TEST(Rectangles, OutlineWithThePenAndFillWithTheBrush) {
    Canvas canvas(6, 5, RGB(0, 0, 255));
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    // The right and bottom edges are excluded, so the outline runs through columns and rows 1 to 4
    // and leaves a 2 by 2 inside.
    Rectangle(canvas.dc(), 1, 1, 5, 5);
    EXPECT_EQ(blackPixels(canvas), (std::vector<std::string>{
                                       "......",
                                       ".####.",
                                       ".#..#.",
                                       ".#..#.",
                                       ".####.",
                                   }));
    // White and blue both appear as '.' above, so these checks tell the filled inside from the
    // untouched canvas.
    EXPECT_EQ(canvas.at(2, 2), WHITE);
    EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255));

    const RECT frame{0, 0, 3, 3};
    // The frame is one pixel wide and drawn with the brush passed in, not with the selected pen.
    FrameRect(canvas.dc(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(blackPixels(canvas)[0], "###...");
    EXPECT_EQ(canvas.at(1, 1), BLACK); // the rectangle's corner, not the frame's inside
}

TEST(Rectangles, FillRectTakesASystemColourIndexPlusOne) {
    Canvas canvas(2, 2, BLACK);
    const RECT all{0, 0, 2, 2};
    // The added one keeps colour index 0 from looking like a null brush.
    EXPECT_TRUE(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(COLOR_ACTIVECAPTION + 1)));
    EXPECT_EQ(canvas.at(1, 1), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST(Inversion, InvertRectAndDrawFocusRectUndoThemselves) {
    Canvas canvas(12, 9);
    paintGradient(canvas);
    const std::vector<COLORREF> original = canvas.pixels();
    const RECT r{2, 1, 10, 8};

    InvertRect(canvas.dc(), &r);
    // Flips all 24 colour bits: RGB(18, 13, 2) becomes RGB(237, 242, 253).
    EXPECT_EQ(canvas.at(2, 1), original[1 * 12 + 2] ^ 0xFFFFFF);
    EXPECT_EQ(canvas.at(1, 1), original[1 * 12 + 1]);
    InvertRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.pixels(), original);

    DrawFocusRect(canvas.dc(), &r);
    const std::vector<COLORREF> focused = canvas.pixels();
    int changed = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // The frame is columns 2 and 9 and rows 1 and 7 of the rectangle, 2 * 8 + 2 * 5 = 26
            // pixels.
            const bool onFrame =
                (x == 2 || x == 9 || y == 1 || y == 7) && x >= 2 && x < 10 && y >= 1 && y < 8;
            const COLORREF before = original[y * 12 + x];
            const COLORREF after = focused[y * 12 + x];
            if (!onFrame) {
                EXPECT_EQ(after, before) << x << "," << y;
            } else if (after != before) {
                // A frame pixel may stay as it was, but one that changed must be fully inverted;
                // the count below fixes how many do.
                EXPECT_EQ(after, before ^ 0xFFFFFF) << x << "," << y;
                ++changed;
            }
        }
    EXPECT_EQ(changed, 13); // every other pixel of the 26 on the frame: a dotted line
    // Only if the second call hits the same dots does inverting them again restore the picture.
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.pixels(), original);
}

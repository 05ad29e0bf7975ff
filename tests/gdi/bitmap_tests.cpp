/*
 * Checks how the platform's blits convert between monochrome and colour, how they shrink and
 * enlarge pictures, and which format a compatible bitmap gets. Most tests build a small source, as
 * text rows turned into a monochrome bitmap or as a Canvas, copy it with BitBlt or StretchBlt, and
 * read the target back pixel by pixel. The text rows pass through a helper that packs them into
 * bits, and a small owner type keeps the bitmap selected in a memory device context until the test
 * ends.
 */
#include "canvas.h"

#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A monochrome bitmap from rows of '#' (black) and '.' (white).
HBITMAP monochromeFrom(const std::vector<std::string>& rows) {
    // The first row sets the width for all, so there must be at least one row and the others must
    // be no shorter.
    const int width = static_cast<int>(rows[0].size());
    // CreateBitmap expects each row padded to a 16-bit boundary: width 2 gives 17 / 16 * 2 = 2
    // bytes, width 64 gives 79 / 16 * 2 = 8.
    const int rowBytes = (width + 15) / 16 * 2;
    std::vector<BYTE> bits(rows.size() * rowBytes, 0);
    // The bits start as 0, black, so only '.' has to set one. The leftmost pixel is the highest
    // bit: x = 9 sets 0x80 >> 1 = 0x40 in the row's second byte.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '.') bits[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return CreateBitmap(width, static_cast<int>(rows.size()), 1, 1, bits.data());
}

// Takes ownership of the bitmap and keeps it selected, ready to be the source of a copy.
struct SelectedBitmap {
    explicit SelectedBitmap(HBITMAP b) : bitmap(b), dc(CreateCompatibleDC(0)) {
        SelectObject(dc, bitmap);
    }
    ~SelectedBitmap() {
        // The context goes first, because a bitmap that is still selected cannot be deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HBITMAP bitmap;
    HDC dc;
};

} // namespace

TEST(ColorConversion, MonochromeSourceTakesTheTextAndBackgroundColours) {
    SelectedBitmap source(monochromeFrom({".#"}));
    Canvas target(2, 1);
    // The colours are set on the destination, the context that is consulted when a monochrome
    // source is copied to colour.
    SetTextColor(target.dc(), RGB(200, 0, 0));
    SetBkColor(target.dc(), RGB(0, 0, 200));
    BitBlt(target.dc(), 0, 0, 2, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.at(0, 0), RGB(0, 0, 200)); // 1 bit: background colour
    EXPECT_EQ(target.at(1, 0), RGB(200, 0, 0)); // 0 bit: text colour
}

TEST(ColorConversion, ColourSourceGivesWhiteWhereItHasItsBackgroundColour) {
    Canvas source(3, 1, RGB(10, 20, 30));
    // One step of blue away from the background colour, so only an exact match may turn white.
    source.set(1, 0, RGB(10, 20, 31));
    // White in the source must still come out black: the comparison with the background decides,
    // not the brightness.
    source.set(2, 0, WHITE);
    // In this direction the source context's background colour counts, not the target's.
    SetBkColor(source.dc(), RGB(10, 20, 30));
    Canvas target(3, 1, RGB(128, 128, 128), /*monochrome=*/true);
    BitBlt(target.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(target.at(0, 0), WHITE);
    EXPECT_EQ(target.at(1, 0), BLACK);
    EXPECT_EQ(target.at(2, 0), BLACK);
}

TEST(CompatibleBitmaps, FollowTheBitmapOfTheirDeviceContext) {
    BITMAP description{};
    const HDC fresh = CreateCompatibleDC(0);
    const HBITMAP fromFresh = CreateCompatibleBitmap(fresh, 8, 4);
    GetObject(fromFresh, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 1); // a new memory DC holds a monochrome bitmap
    EXPECT_EQ(description.bmWidth, 8);
    EXPECT_EQ(description.bmHeight, 4);

    Canvas colour(2, 2);
    // The canvas has a 32-bit bitmap selected, so the new bitmap takes that depth, while its size
    // comes from the arguments.
    const HBITMAP fromColour = CreateCompatibleBitmap(colour.dc(), 3, 5);
    GetObject(fromColour, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 32);
    DeleteObject(fromFresh);
    DeleteObject(fromColour);
    DeleteDC(fresh);
}

// The drive pictures are 64 by 32 and drawn at 40 by 20 (96 dpi): shrinking keeps thin black
// lines, as source columns 0-1 and rows 0-1 fall together on destination column and row 0.
TEST(Stretching, ShrinkingMonochromeAndsThePixelsThatFallTogether) {
    std::vector<std::string> rows(32, std::string(64, '.'));
    // Column 0 stays white and column 1 is black, so destination column 0 turns black only if both
    // are combined; keeping the first pixel would lose the line.
    for (auto& row : rows)
        row[1] = row[63] = '#';
    rows[31] = std::string(64, '#');
    SelectedBitmap source(monochromeFrom(rows));
    // Green is neither of the expected colours, so a pixel the copy missed would show.
    Canvas target(40, 20, RGB(0, 255, 0));
    ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 40, 20, source.dc, 0, 0, 64, 32, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool black = x == 0 || x == 39 || y == 19;
            ASSERT_EQ(target.at(x, y), black ? BLACK : WHITE) << x << "," << y;
        }
}

// The entry pictures are colour, with a white top-left pixel the program reads back to tell
// an inverted item from a plain one: shrinking keeps the first pixel of each group.
TEST(Stretching, ShrinkingColourKeepsTheFirstPixelOfEachGroup) {
    Canvas source(64, 32, BLACK);
    for (int x = 0; x < 64; ++x) {
        // Starting at row 1 leaves row 0 black, apart from the white corner set below.
        const RECT column{x, 1, x + 1, 32};
        const HBRUSH brush = CreateSolidBrush(RGB(x, 0, 0));
        FillRect(source.dc(), &column, brush);
        DeleteObject(brush);
    }
    source.set(0, 0, WHITE);
    Canvas target(40, 20);
    StretchBlt(target.dc(), 0, 0, 40, 20, source.dc(), 0, 0, 64, 32, SRCCOPY);
    EXPECT_EQ(target.at(0, 0), WHITE);
    // This group starts at source column 2 of row 0, so the white corner must not spread into it.
    EXPECT_EQ(target.at(1, 0), BLACK);
    // Destination column i shows source column ceil(i * 64 / 40).
    const std::pair<int, int> columns[] = {{0, 0}, {1, 2}, {2, 4}, {3, 5}, {20, 32}, {39, 63}};
    // Row 10 starts at source row 16, below the black row, where red equals the column number.
    // Destination column 3 starts at 3 * 64 / 40 = 4.8, rounded up to 5.
    for (auto [destination, sourceColumn] : columns)
        EXPECT_EQ(target.at(destination, 10), RGB(sourceColumn, 0, 0)) << destination;
}

TEST(Stretching, GrowingRepeatsEachPixel) {
    std::vector<std::string> rows(32, std::string(64, '.'));
    // Black falls on every third pixel and moves by one from row to row, so an offset of one
    // source pixel in x or y would show.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 3 == 0) rows[y][x] = '#';
    SelectedBitmap source(monochromeFrom(rows));
    Canvas target(128, 64);
    StretchBlt(target.dc(), 0, 0, 128, 64, source.dc, 0, 0, 64, 32, SRCCOPY);
    // Each source pixel fills a 2 by 2 block: (5, 3) must match source (2, 1), which is black as 2
    // + 1 = 3.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(target.at(x, y), rows[y / 2][x / 2] == '#' ? BLACK : WHITE) << x << "," << y;
}

TEST(Stretching, CopyWithinOneBitmapReadsTheOldPixels) {
    Canvas canvas(4, 1, BLACK);
    canvas.set(0, 0, RGB(1, 1, 1));
    canvas.set(1, 0, RGB(2, 2, 2));
    canvas.set(2, 0, RGB(3, 3, 3));
    // Source columns 0-2 overlap destination columns 1-3. Copying in place from left to right
    // would spread RGB(1, 1, 1) over the whole row.
    BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.pixels(),
              (std::vector<COLORREF>{RGB(1, 1, 1), RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)}));
}

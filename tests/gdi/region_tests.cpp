/*
 * Checks region arithmetic against a plain pixel model: random rectangles are applied both to a
 * Region and to a 24 by 24 grid of flags, and after every step the two must agree pixel for pixel.
 * Fixed cases then pin down subtraction, bounds, offset and empty rectangles. Rectangles are
 * half-open: the left and top edges belong to them, the right and bottom edges do not.
 */
#include "gdi/region.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using gdi::Region;

namespace {

constexpr int gridSize = 24;
using Grid = std::array<std::array<bool, gridSize>, gridSize>;

// The loops are clipped to the grid, so a rectangle reaching outside never indexes past the
// arrays, and one without width or height leaves the grid all false.
Grid gridOf(const RECT& r) {
    Grid grid{};
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, gridSize); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, gridSize); ++x)
            grid[y][x] = true;
    return grid;
}

// The region must hold exactly the grid's pixels, in pieces that neither overlap nor are empty.
void expectMatches(const Region& region, const Grid& grid) {
    long long expectedArea = 0;
    for (int y = 0; y < gridSize; ++y)
        for (int x = 0; x < gridSize; ++x) {
            expectedArea += grid[y][x];
            ASSERT_EQ(region.contains({x, y}), grid[y][x]) << "at " << x << "," << y;
        }
    EXPECT_EQ(region.area(), expectedArea); // with the check above: no piece overlaps another
    for (const RECT& r : region.rects())
        EXPECT_TRUE(r.left < r.right && r.top < r.bottom);
}

} // namespace

TEST(Region, RandomOperationsAgreeWithAPixelGrid) {
    std::mt19937 random(4);
    // Both ends are inclusive. Drawing 24 itself lets a rectangle's exclusive right or bottom edge
    // take in the last column or row.
    std::uniform_int_distribution<int> coordinate(0, gridSize);
    for (int round = 0; round < 200; ++round) {
        Region region;
        Grid grid{};
        for (int step = 0; step < 8; ++step) {
            int x1 = coordinate(random), x2 = coordinate(random);
            int y1 = coordinate(random), y2 = coordinate(random);
            // Two equal coordinates give an empty rectangle, which must clear the region on
            // intersect and change nothing on unite or subtract.
            const RECT r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            const Grid other = gridOf(r);
            const int operation = static_cast<int>(random() % 3);
            for (int y = 0; y < gridSize; ++y)
                for (int x = 0; x < gridSize; ++x) {
                    if (operation == 0) grid[y][x] = grid[y][x] || other[y][x];
                    if (operation == 1) grid[y][x] = grid[y][x] && other[y][x];
                    if (operation == 2) grid[y][x] = grid[y][x] && !other[y][x];
                }
            if (operation == 0) region.unite(Region(r));
            if (operation == 1) region.intersect(r);
            if (operation == 2) region.subtract(r);
            expectMatches(region, grid);
        }
    }
}

TEST(Region, OverlappedWindowIsItsRectangleLessTheSiblingInFront) {
    Region visible(RECT{10, 10, 50, 40});
    visible.subtract(RECT{30, 5, 60, 25});
    EXPECT_TRUE(visible.contains({29, 10}));
    EXPECT_FALSE(visible.contains({30, 10}));
    EXPECT_TRUE(visible.contains({49, 25}));
    // The overlap is x 30 to 50 and y 10 to 25, so 1200 less 300 leaves 900 pixels.
    EXPECT_EQ(visible.area(), 40 * 30 - 20 * 15);
    const RECT box = visible.bounds();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 40);

    visible.offset(-10, -10);
    EXPECT_TRUE(visible.contains({0, 0}));
    EXPECT_FALSE(visible.contains({20, 0}));
}

TEST(Region, EmptyRectanglesAddNothing) {
    Region region(RECT{5, 5, 5, 9});
    EXPECT_TRUE(region.isEmpty());
    // Right lies before left here, and such an inverted rectangle must count as empty too.
    region.unite(Region(RECT{3, 3, 2, 8}));
    EXPECT_TRUE(region.isEmpty());
    const RECT box = region.bounds();
    EXPECT_EQ(box.right - box.left, 0);
}

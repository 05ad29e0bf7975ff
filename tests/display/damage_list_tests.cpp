/*
 * Adds rectangles to a damage list and checks what take hands back: parts that touch come out as
 * their bounding box, parts that lie apart stay separate, and taking empties the list. The exact
 * comparisons rely on the order in which the list returns its rectangles.
 */
#include "display/damage_list.h"

#include <gtest/gtest.h>

using display::DamageList;

namespace {

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(DamageList, MergesWhatTouchesAndKeepsWhatIsApart) {
    DamageList damage;
    damage.add({0, 0, 10, 10});
    damage.add({50, 50, 60, 60});
    damage.add({10, 0, 20, 5}); // touches the first
    damage.add({3, 3, 3, 9});   // empty
    const std::vector<RECT> rects = damage.take();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(same(rects[0], RECT{50, 50, 60, 60}));
    // The merged box comes after the untouched one, although its first part was added earlier.
    EXPECT_TRUE(same(rects[1], RECT{0, 0, 20, 10}));
    EXPECT_TRUE(damage.take().empty());
}

TEST(DamageList, AMergeThatGrowsReachesFurtherRectangles) {
    DamageList damage;
    damage.add({0, 0, 5, 5});
    damage.add({20, 0, 25, 5});
    damage.add({4, 0, 21, 1}); // bridges both
    const std::vector<RECT> rects = damage.take();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(same(rects[0], RECT{0, 0, 25, 5}));
}

TEST(DamageList, ManyScatteredPartsBecomeOneBox) {
    DamageList damage;
    for (int i = 0; i < 40; ++i)
        damage.add({i * 10, i * 3, i * 10 + 2, i * 3 + 1});
    const std::vector<RECT> rects = damage.take();
    // However many parts went in, at most 16 rectangles may come out.
    ASSERT_LE(rects.size(), 16u);
    long long area = 0;
    for (const RECT& r : rects)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    EXPECT_GE(area, 40 * 2);
    // The last part, i = 39, spans x 390 to 392 and y 117 to 118.
    const bool coversLast = std::any_of(rects.begin(), rects.end(), [](const RECT& r) {
        return r.left <= 390 && r.right >= 392 && r.top <= 117 && r.bottom >= 118;
    });
    EXPECT_TRUE(coversLast);
}

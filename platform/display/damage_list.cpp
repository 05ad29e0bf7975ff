/*
 * Keeps the changed screen parts as at most 16 rectangles, no two of which overlap or touch.
 * Adding one folds it into those it meets, and taking them hands the list over and leaves it
 * empty.
 */
#include "display/damage_list.h"

#include <algorithm>
#include <utility>

namespace display {

namespace {

constexpr std::size_t maximumRects = 16;

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool overlapsOrTouches(const RECT& a, const RECT& b) {
    // Using <= counts shared edges and corners too: spans 0 to 10 and 10 to 20 leave no gap, so
    // they merge into 0 to 20.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT boundingBox(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void DamageList::add(const RECT& changed) {
    if (isEmpty(changed)) return;
    RECT merged = changed;
    // A merge can make the box reach rectangles it missed before: repeat until none is left.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (overlapsOrTouches(*it, merged)) {
                merged = boundingBox(*it, merged);
                it = rects_.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    rects_.push_back(merged);
    // A 17th separate rectangle collapses the list into one box, which may also cover unchanged
    // pixels.
    if (rects_.size() > maximumRects) {
        RECT all = rects_.front();
        for (const RECT& r : rects_)
            all = boundingBox(all, r);
        rects_.assign(1, all);
    }
}

std::vector<RECT> DamageList::take() {
    return std::exchange(rects_, {});
}

} // namespace display

#include "gdi/region.h"

#include "gdi/rect_math.h"

namespace gdi {

namespace {

// The parts of piece outside cut, as up to four rectangles: the bands above and below cut,
// then the parts left and right of it within cut's rows.
void appendDifference(const RECT& piece, const RECT& cut, std::vector<RECT>& out) {
    if (!overlap(piece, cut)) {
        out.push_back(piece);
        return;
    }
    const RECT above{piece.left, piece.top, piece.right, cut.top};
    const RECT below{piece.left, cut.bottom, piece.right, piece.bottom};
    const int top = std::max(piece.top, cut.top);
    const int bottom = std::min(piece.bottom, cut.bottom);
    const RECT left{piece.left, top, cut.left, bottom};
    const RECT right{cut.right, top, piece.right, bottom};
    for (const RECT& part : {above, below, left, right})
        if (!gdi::isEmpty(part)) out.push_back(part);
}

} // namespace

Region::Region(const RECT& rect) {
    if (!gdi::isEmpty(rect)) rects_.push_back(rect);
}

RECT Region::bounds() const {
    RECT box{0, 0, 0, 0};
    for (const RECT& r : rects_)
        box = boundingBox(box, r);
    return box;
}

bool Region::contains(POINT point) const {
    for (const RECT& r : rects_)
        if (gdi::contains(r, point)) return true;
    return false;
}

long long Region::area() const {
    long long total = 0;
    for (const RECT& r : rects_)
        total += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return total;
}

Region& Region::unite(const Region& other) {
    // What other adds is other less this region, which overlaps nothing already here.
    Region added = other;
    added.subtract(*this);
    rects_.insert(rects_.end(), added.rects_.begin(), added.rects_.end());
    return *this;
}

Region& Region::intersect(const Region& other) {
    // Pieces of two sets of disjoint rectangles, cut pairwise, are disjoint as well.
    std::vector<RECT> common;
    for (const RECT& mine : rects_)
        for (const RECT& theirs : other.rects_) {
            const RECT piece = intersection(mine, theirs);
            if (!gdi::isEmpty(piece)) common.push_back(piece);
        }
    rects_ = std::move(common);
    return *this;
}

Region& Region::intersect(const RECT& rect) {
    return intersect(Region(rect));
}

Region& Region::subtract(const Region& other) {
    for (const RECT& cut : other.rects_)
        subtract(cut);
    return *this;
}

Region& Region::subtract(const RECT& rect) {
    if (gdi::isEmpty(rect)) return *this;
    std::vector<RECT> left;
    for (const RECT& piece : rects_)
        appendDifference(piece, rect, left);
    rects_ = std::move(left);
    return *this;
}

Region& Region::offset(int dx, int dy) {
    for (RECT& r : rects_)
        r = offsetBy(r, dx, dy);
    return *this;
}

} // namespace gdi

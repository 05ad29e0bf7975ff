// A region: a set of pixels kept as non-overlapping rectangles. The window manager carries
// visible and update regions in it; a screen device context clips to one.
#pragma once

#include <platform/types.h>

#include <vector>

namespace gdi {

class Region {
  public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool isEmpty() const { return rects_.empty(); }
    // No two overlap; none is empty. Their order carries no meaning.
    const std::vector<RECT>& rects() const { return rects_; }
    // The smallest rectangle holding the region; all zero when it is empty.
    RECT bounds() const;
    bool contains(POINT point) const;
    // The number of pixels.
    long long area() const;

    Region& unite(const Region& other);
    Region& intersect(const Region& other);
    Region& intersect(const RECT& rect);
    Region& subtract(const Region& other);
    Region& subtract(const RECT& rect);
    Region& offset(int dx, int dy);

  private:
    std::vector<RECT> rects_;
};

} // namespace gdi

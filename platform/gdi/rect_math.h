// Arithmetic on rectangles whose right and bottom edges lie outside them.
#pragma once

#include <platform/types.h>

#include <algorithm>

namespace gdi {

inline bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

inline bool overlap(const RECT& a, const RECT& b) {
    return !isEmpty(intersection(a, b));
}

inline bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

inline RECT offsetBy(const RECT& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
inline RECT boundingBox(const RECT& a, const RECT& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace gdi

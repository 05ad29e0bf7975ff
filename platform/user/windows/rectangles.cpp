/*
 * Rectangle arithmetic in which left and top belong to the rectangle while right and bottom lie
 * just outside it. Null pointers are accepted throughout: functions with a result answer as for no
 * rectangle, the others do nothing.
 */
#include <platform/user.h>

#include <algorithm>

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect != nullptr) *rect = {left, top, right, bottom};
}

void SetRectEmpty(RECT* rect) {
    SetRect(rect, 0, 0, 0, 0);
}

void CopyRect(RECT* destination, const RECT* source) {
    if (destination != nullptr && source != nullptr) *destination = *source;
}

BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
           a->right == b->right && a->bottom == b->bottom;
}

// In {0, 0, 10, 10} the point (9, 9) is inside and (10, 9) is not, so rectangles that only share
// an edge never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
           point.y >= rect->top && point.y < rect->bottom;
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) return;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

void InflateRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) return;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
}

BOOL IntersectRect(RECT* destination, const RECT* a, const RECT* b) {
    if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
    // Worked out in a local first, so destination may be a or b. {0, 0, 10, 10} and {10, 0, 20,
    // 10} only touch: left and right both come out as 10, which counts as empty.
    const RECT common{std::max(a->left, b->left), std::max(a->top, b->top),
                      std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&common)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = common;
    return TRUE;
}

BOOL UnionRect(RECT* destination, const RECT* a, const RECT* b) {
    if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
    // An empty rectangle adds nothing: {0, 0, 0, 0} and {5, 5, 9, 9} give {5, 5, 9, 9}, with no
    // stretch to the origin.
    if (IsRectEmpty(a))
        *destination = *b;
    else if (IsRectEmpty(b))
        *destination = *a;
    else {
        *destination = {std::min(a->left, b->left), std::min(a->top, b->top),
                        std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(destination);
}

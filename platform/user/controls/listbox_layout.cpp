#include "user/controls/listbox_layout.h"

#include <algorithm>

namespace {

// Rounds down, also for negative numbers (items before the top index).
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int ListBoxLayout::rows() const {
    return std::max(1, height / std::max(1, itemHeight));
}

int ListBoxLayout::columnsShown() const {
    return multiColumn ? std::max(1, width / std::max(1, columnWidth)) : 1;
}

int ListBoxLayout::columns() const {
    return (count + rows() - 1) / rows();
}

int ListBoxLayout::maxTop() const {
    if (multiColumn) return std::max(0, columns() - columnsShown()) * rows();
    return std::max(0, count - rows());
}

int ListBoxLayout::alignedTop(int index) const {
    const int start = multiColumn ? floorDiv(index, rows()) * rows() : index;
    return std::clamp(start, 0, maxTop());
}

int ListBoxLayout::topShowing(int index) const {
    const int perView = multiColumn ? columnsShown() * rows() : rows();
    if (index < top) return alignedTop(index);
    if (multiColumn && floorDiv(index, rows()) >= floorDiv(top, rows()) + columnsShown()) {
        return alignedTop(index - perView + rows());
    }
    if (!multiColumn && index >= top + perView) return alignedTop(index - perView + 1);
    return top;
}

RECT ListBoxLayout::itemRect(int index) const {
    const int shown = index - top;
    if (!multiColumn) return {0, shown * itemHeight, width, (shown + 1) * itemHeight};
    const int column = floorDiv(shown, rows());
    const int row = shown - column * rows();
    return {column * columnWidth, row * itemHeight, (column + 1) * columnWidth,
            (row + 1) * itemHeight};
}

bool ListBoxLayout::shows(int index) const {
    if (index < top || index >= count) return false;
    const RECT rect = itemRect(index);
    return rect.left < width && rect.top < height;
}

int ListBoxLayout::itemAt(POINT point) const {
    if (count == 0) return -1;
    const int row =
        std::clamp(point.y / std::max(1, itemHeight), 0, multiColumn ? rows() - 1 : rows());
    const int column = multiColumn ? std::max(0, point.x / std::max(1, columnWidth)) : 0;
    return std::min(top + column * rows() + row, count - 1);
}

int ListBoxLayout::caretAfterKey(int caret, WPARAM key) const {
    const int across = multiColumn ? rows() : 1;
    const int page = multiColumn ? columnsShown() * rows() : std::max(1, rows() - 1);
    int next;
    switch (key) {
    case VK_UP:
        next = caret - 1;
        break;
    case VK_DOWN:
        next = caret + 1;
        break;
    case VK_LEFT:
        next = caret - across;
        break;
    case VK_RIGHT:
        next = caret + across;
        break;
    case VK_PRIOR:
        next = caret - page;
        break;
    case VK_NEXT:
        next = caret + page;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = count - 1;
        break;
    default:
        return -1;
    }
    return std::clamp(next, 0, std::max(0, count - 1));
}

// Where a list box's items lie. A list of one column shows its items from the top index down,
// the last one perhaps cut at the bottom. A multi-column list fills whole rows down each
// column of columnWidth pixels and leaves the strip below the last whole row empty; its top
// index is always the first item of a column, and it scrolls by whole columns.
#pragma once

#include <platform/user.h>

struct ListBoxLayout {
    int width = 0; // of the client area
    int height = 0;
    int itemHeight = 1;
    int columnWidth = 1;
    bool multiColumn = false;
    int count = 0;
    int top = 0;

    // Whole rows; at least one.
    int rows() const;
    // Whole columns in the width (multi-column); at least one.
    int columnsShown() const;
    int columns() const;
    // The furthest the list scrolls: the last column (multi-column) or the last item ends in
    // view.
    int maxTop() const;
    // The top index for a wish to start at index: its column's first item, within the limits.
    int alignedTop(int index) const;
    // The smallest change of the top index that shows the item whole (as far as it fits).
    int topShowing(int index) const;

    RECT itemRect(int index) const;
    // Some part of the item lies in the client area.
    bool shows(int index) const;
    // The item under a client point (one past the end counts as the last); -1 for an empty list.
    int itemAt(POINT point) const;
    // Where the caret goes for a movement key (arrows, Home, End, Page Up and Down); -1 for any
    // other key.
    int caretAfterKey(int caret, WPARAM key) const;
};

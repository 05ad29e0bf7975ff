// Which item of a list window's list box lies under a point, and where an item lies: the
// rows of a column and the columns follow from the list box's client height and the
// columnWidth and itemHeight that the last refresh wrote into the ListHeader of its parent.
// Positions are counted from the list's top index, down each column and then across.
#pragma once

#include <platform/types.h>

// The visible position of the item under a point in the list box's client area, or -1 where
// no item is: past the last item, in the strip below the last whole row, outside the client
// area, right of a one-column list's column (the trash's list, when it is wider than its
// column), or in a list whose parent has no header to measure by.
int visiblePositionAt(HWND listBox, POINT point);

// The client rectangle of a visible position; empty when the list cannot be measured.
RECT visiblePositionRect(HWND listBox, int position);

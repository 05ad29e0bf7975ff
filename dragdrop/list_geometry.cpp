#include "dragdrop/list_geometry.h"

#include "base/entry_table.h"

#include <platform/controls.h>
#include <platform/memory.h>
#include <platform/user.h>

namespace {

struct ListGeometry {
    int columnWidth;
    int itemHeight;
    int rowsPerColumn;
    RECT client;
    bool oneColumn;
};

// Measured afresh for every use: a refresh may change the widths at any time. FALSE when the
// header cannot be read or its sizes place no whole item.
BOOL measureList(HWND listBox, ListGeometry* geometry) {
    HLOCAL block = listHeaderOf(GetParent(listBox));
    auto* header = block != 0 ? static_cast<const ListHeader*>(LocalLock(block)) : nullptr;
    if (header == nullptr) return FALSE;
    geometry->columnWidth = header->columnWidth;
    geometry->itemHeight = header->itemHeight;
    LocalUnlock(block);
    GetClientRect(listBox, &geometry->client);
    geometry->oneColumn = (GetWindowLong(listBox, GWL_STYLE) & LBS_MULTICOLUMN) == 0;
    if (geometry->columnWidth <= 0 || geometry->itemHeight <= 0) return FALSE;
    geometry->rowsPerColumn = geometry->client.bottom / geometry->itemHeight;
    return geometry->rowsPerColumn > 0;
}

bool liesOnAnItem(const ListGeometry& geometry, POINT point) {
    const RECT& client = geometry.client;
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom) {
        return false;
    }
    // The strip below the last whole row shows no item of its own.
    if ((point.y / geometry.itemHeight + 1) * geometry.itemHeight > client.bottom) return false;
    // The position rule counts a point right of a single column as an item further down.
    return !geometry.oneColumn || point.x < geometry.columnWidth;
}

} // namespace

int visiblePositionAt(HWND listBox, POINT point) {
    ListGeometry geometry;
    if (!measureList(listBox, &geometry) || !liesOnAnItem(geometry, point)) return -1;
    int position =
        point.x / geometry.columnWidth * geometry.rowsPerColumn + point.y / geometry.itemHeight;
    LRESULT top = SendMessage(listBox, LB_GETTOPINDEX, 0, 0);
    LRESULT count = SendMessage(listBox, LB_GETCOUNT, 0, 0);
    return top + position < count ? position : -1;
}

RECT visiblePositionRect(HWND listBox, int position) {
    RECT rect{};
    ListGeometry geometry;
    if (position < 0 || !measureList(listBox, &geometry)) return rect;
    rect.left = position / geometry.rowsPerColumn * geometry.columnWidth;
    rect.top = position % geometry.rowsPerColumn * geometry.itemHeight;
    rect.right = rect.left + geometry.columnWidth;
    rect.bottom = rect.top + geometry.itemHeight;
    return rect;
}

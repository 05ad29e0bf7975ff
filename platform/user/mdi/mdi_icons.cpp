/*
 * Places minimized children in a grid of slots counted from the bottom left of the client, and
 * keeps each icon's title and remembered place in its registry record. Minimizing hides the
 * child's own windows, picks a free place, moves the icon and then creates its title; opening
 * takes the title away and shows those windows again. The presence of a title marks that the first
 * has been done and the second has not. Window calls in between can change the records, so handles
 * are gathered before moving anything and records are looked up again.
 */
#include "user/mdi/mdi_icons.h"

#include "user/mdi/icon_title.h"
#include "user/mdi/mdi_registry.h"
#include "user/windows/window_table.h"

#include "gdi/device_context.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

constexpr int iconMargin = 4; // above the icon, and under its title's two lines

int iconWidth() {
    return GetSystemMetrics(SM_CXICON);
}
int iconHeight() {
    return GetSystemMetrics(SM_CYICON);
}

RECT clientArea(HWND client) {
    RECT area;
    GetClientRect(client, &area);
    return area;
}

// Reads the rectangle from the window table, in the coordinates MoveWindow takes for a child; an
// unknown window gives an empty one.
RECT placeInParent(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr ? window->rect : RECT{};
}

std::vector<HWND> iconsOf(HWND client) {
    std::vector<HWND> icons;
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr) return icons;
    for (const MdiChild& child : record->children) {
        if (IsIconic(child.window) && (GetWindowLong(child.window, GWL_STYLE) & WS_VISIBLE) != 0)
            icons.push_back(child.window);
    }
    return icons;
}

int slotsPerRow(const RECT& area) {
    // At least 1 even when the client is narrower than a slot, since iconInSlot divides by it. A
    // width of 300 with slots of 96 gives 3.
    return std::max(1, (area.right - area.left) / iconSlotWidth());
}

// The reverse of iconInSlot: with icons 32 wide and slots 96 wide, the slot starts 32 to the left
// of the icon.
RECT slotAround(const RECT& icon) {
    const int left = icon.left - (iconSlotWidth() - iconWidth()) / 2;
    const int top = icon.top - iconMargin;
    return {left, top, left + iconSlotWidth(), top + iconSlotHeight()};
}

// Another icon stands where this one would go.
bool placeTaken(HWND client, HWND icon, POINT place) {
    const RECT wanted{place.x, place.y, place.x + iconWidth(), place.y + iconHeight()};
    // The whole slot is tested, not just the icon, so a dragged icon that covers part of the
    // title's room also takes the place.
    const RECT slot = slotAround(wanted);
    for (HWND other : iconsOf(client)) {
        const RECT otherRect = placeInParent(other);
        RECT common;
        if (other != icon && IntersectRect(&common, &slot, &otherRect)) return true;
    }
    return false;
}

POINT placeForIcon(HWND client, HWND icon) {
    const MdiChild* record = findMdiChild(icon);
    if (record != nullptr && record->iconPlace && !placeTaken(client, icon, *record->iconPlace))
        return *record->iconPlace;
    const RECT area = clientArea(client);
    // Needs no upper limit: rows go on above the top of the client, and a finite number of icons
    // leaves some slot free.
    for (int slot = 0;; ++slot) {
        const RECT rect = iconInSlot(area, slot);
        if (!placeTaken(client, icon, {rect.left, rect.top})) return {rect.left, rect.top};
    }
}

void moveIcon(HWND icon, POINT place) {
    MoveWindow(icon, place.x, place.y, iconWidth(), iconHeight(), TRUE);
}

// Hides the child's own shown children; answers them, to be shown again.
std::vector<HWND> hideOwnChildren(HWND child) {
    std::vector<HWND> shown;
    // The list is complete before anything is hidden, as hiding may run code that changes the
    // chain of siblings. Windows already hidden are left out, so opening won't reveal them.
    for (HWND own = GetWindow(child, GW_CHILD); own != 0; own = GetWindow(own, GW_HWNDNEXT)) {
        if ((GetWindowLong(own, GWL_STYLE) & WS_VISIBLE) != 0) shown.push_back(own);
    }
    for (HWND own : shown)
        ShowWindow(own, SW_HIDE);
    return shown;
}

} // namespace

int iconSlotWidth() {
    return 3 * iconWidth();
}

int iconSlotHeight() {
    return iconMargin + iconHeight() + iconTitleHeight(inactiveTitleLines) + iconMargin;
}

// Slot 4 in an area 300 wide with icons of 32 and three slots per row is row 1, column 1: left is
// 96 + 32 = 128, and top lies two slot heights above the bottom, plus the margin.
RECT iconInSlot(const RECT& area, int slot) {
    const int perRow = slotsPerRow(area);
    const int row = slot / perRow;
    const int column = slot % perRow;
    const int left = area.left + column * iconSlotWidth() + (iconSlotWidth() - iconWidth()) / 2;
    const int top = area.bottom - (row + 1) * iconSlotHeight() + iconMargin;
    return {left, top, left + iconWidth(), top + iconHeight()};
}

int iconRowsHeight(HWND client) {
    const int icons = static_cast<int>(iconsOf(client).size());
    if (icons == 0) return 0;
    const int perRow = slotsPerRow(clientArea(client));
    // Rounds up to full rows: 7 icons at 3 per row give (7 + 2) / 3 = 3 rows.
    return (icons + perRow - 1) / perRow * iconSlotHeight();
}

void childMinimized(HWND child) {
    MdiChild* record = findMdiChild(child);
    // A title means the child is already set up as an icon. Running again would replace the list
    // of hidden children with an empty one.
    if (record == nullptr || record->title != 0) return;
    std::vector<HWND> hidden = hideOwnChildren(child);
    const HWND client = GetParent(child);
    moveIcon(child, placeForIcon(client, child));
    const HWND title = createIconTitle(child);
    // Moving the icon and creating the title may have destroyed the child; its title then has no
    // owner in the records and goes too.
    if ((record = findMdiChild(child)) == nullptr) {
        DestroyWindow(title);
        return;
    }
    record->title = title;
    record->hiddenChildren = std::move(hidden);
    // The icon was moved before the record had a title, so the title is put in place only now.
    childMoved(child);
}

void childOpened(HWND child) {
    MdiChild* record = findMdiChild(child);
    if (record == nullptr || record->title == 0) return;
    const HWND title = record->title;
    // The record is emptied before any window call, so a nested call returns at the check above
    // and nothing is shown twice.
    const std::vector<HWND> hidden = std::move(record->hiddenChildren);
    record->title = 0;
    record->hiddenChildren.clear();
    DestroyWindow(title);
    for (HWND own : hidden) {
        // Only windows that still exist under the same parent come back, and SW_SHOWNA shows them
        // without activating them.
        if (IsWindow(own) && GetParent(own) == child) ShowWindow(own, SW_SHOWNA);
    }
}

void childMoved(HWND child) {
    MdiChild* record = findMdiChild(child);
    // Moves of an open child are ignored, so the place of its last icon survives until it is
    // minimized again.
    if (record == nullptr || !IsIconic(child)) return;
    const RECT rect = placeInParent(child);
    record->iconPlace = POINT{rect.left, rect.top};
    if (record->title != 0) placeIconTitle(record->title);
}

void arrangeIcons(HWND client) {
    const RECT area = clientArea(client);
    // Slots are handed out by position in this list, ignoring remembered places; hidden icons are
    // not in it and use up no slot.
    const std::vector<HWND> icons = iconsOf(client);
    for (std::size_t slot = 0; slot < icons.size(); ++slot) {
        const RECT rect = iconInSlot(area, static_cast<int>(slot));
        moveIcon(icons[slot], {rect.left, rect.top});
    }
}

void keepIconsAtBottom(HWND client, int heightChange) {
    for (HWND icon : iconsOf(client)) {
        const RECT rect = placeInParent(icon);
        // A client 40 taller moves an icon from top 150 to 190; a negative change moves it up.
        moveIcon(icon, {rect.left, rect.top + heightChange});
    }
}

void eraseIcon(HWND child, HDC hdc) {
    RECT rect;
    GetClientRect(child, &rect);
    // The brush is that of the parent's class, so the icon seems to lie directly on the client.
    FillRect(hdc, &rect, static_cast<HBRUSH>(GetClassWord(GetParent(child), GCW_HBRBACKGROUND)));
    const auto icon = static_cast<HICON>(GetClassWord(child, GCW_HICON));
    if (icon == 0) return;
    DrawIcon(hdc, 0, 0, icon);
    // The window manager still sends such an icon WM_PAINT, and its procedure paints as if
    // open: the class icon is kept from it by leaving it nothing to paint on.
    if (gdi::DeviceContext* dc = gdi::findDC(hdc)) dc->clip = {};
}

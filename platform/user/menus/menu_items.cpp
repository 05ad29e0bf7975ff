// Menus as data: making and destroying them, reading and changing their items.
#include "user/menus/menu_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr UINT stateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT kindFlags = MF_SEPARATOR | MF_POPUP;
// All ones is both the answer for "no such item" and, in AppendMenu, a position past the end of
// the menu.
constexpr UINT noItem = static_cast<UINT>(-1);

// A popup may not hold the menu it is put into, or the walks through popups would not end.
bool holds(HMENU outer, HMENU inner) {
    // If A holds B, putting A into B asks holds(A, B), which finds B among A's items, and the item
    // is refused. As insertion and modification both ask this first, no loop forms and the
    // recursion ends.
    if (outer == inner) return true;
    const Menu* record = findMenu(outer);
    if (record == nullptr) return false;
    return std::any_of(record->items.begin(), record->items.end(), [inner](const MenuItem& item) {
        return item.isPopup() && holds(item.popup, inner);
    });
}

// The item AppendMenu, InsertMenu and ModifyMenu describe; nullopt when it cannot be made.
std::optional<MenuItem> describedItem(HMENU menu, UINT flags, UINT newItem, LPCSTR text) {
    MenuItem item;
    item.flags = flags & (kindFlags | stateFlags);
    // A separator leaves before an id, popup or text is set, and wins when MF_POPUP is given as
    // well.
    if (item.isSeparator()) return item;
    if (item.isPopup()) {
        item.popup = static_cast<HMENU>(newItem);
        if (findMenu(item.popup) == nullptr || holds(item.popup, menu)) return std::nullopt;
    } else {
        // Ids are kept as 16 bits: 0x12345 becomes 0x2345.
        item.id = static_cast<WORD>(newItem);
    }
    item.text = text != nullptr ? text : "";
    return item;
}

void destroyPopupOf(const MenuItem& item) {
    if (item.isPopup()) DestroyMenu(item.popup);
}

// Sets the bits of mask to those of flags; answers the bits as they were, or -1 (no item).
BOOL changeState(HMENU menu, UINT item, UINT flags, UINT mask) {
    // The same flags say how to find the item and what its new state is. A mask bit missing from
    // flags is cleared, so CheckMenuItem without MF_CHECKED removes the mark and answers
    // MF_CHECKED if it was set.
    const std::optional<MenuPlace> place = findMenuItem(menu, item, flags);
    if (!place) return -1;
    MenuItem& target = itemAt(*place);
    const UINT previous = target.flags & mask;
    target.flags = (target.flags & ~mask) | (flags & mask);
    return static_cast<BOOL>(previous);
}

} // namespace

HMENU CreateMenu() {
    return allocateMenu().handle;
}

HMENU CreatePopupMenu() {
    return allocateMenu().handle;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* record = findMenu(menu);
    if (record == nullptr) return FALSE;
    // The items are moved out first because freeMenu ends the record's life. The menu is freed
    // before its popups, so its handle is already stale while they are destroyed in turn.
    const std::vector<MenuItem> items = std::move(record->items);
    freeMenu(menu);
    for (const MenuItem& item : items)
        destroyPopupOf(item);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return findMenu(menu) != nullptr;
}

int GetMenuItemCount(HMENU menu) {
    const Menu* record = findMenu(menu);
    return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    if (position < 0) return noItem;
    const std::optional<MenuPlace> place =
        findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // An item that opens a popup has no id of its own to give.
    if (!place || itemAt(*place).isPopup()) return noItem;
    return itemAt(*place).id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) return 0;
    const std::optional<MenuPlace> place =
        findMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return place ? itemAt(*place).popup : 0;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const std::optional<MenuPlace> place = findMenuItem(menu, item, flags);
    if (!place) return noItem;
    const MenuItem& found = itemAt(*place);
    UINT state = found.flags & (kindFlags | stateFlags);
    // The number of items in the popup goes above the low byte, held to 255: a popup of 3 items
    // adds 0x300 to the flags.
    if (found.isPopup())
        state |= static_cast<UINT>(std::min(GetMenuItemCount(found.popup), 255)) << 8;
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
    const std::optional<MenuPlace> place = findMenuItem(menu, item, flags);
    if (!place || text == nullptr || maxCount <= 0) return 0;
    const std::string& source = itemAt(*place).text;
    // maxCount includes the closing zero, so "&Open" with a maxCount of 4 gives "&Op" and answers
    // 3. Counts of zero or less have returned above, so the subtraction cannot wrap.
    const std::size_t length = std::min<std::size_t>(source.size(), maxCount - 1u);
    std::memcpy(text, source.data(), length);
    text[length] = '\0';
    return static_cast<int>(length);
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    return changeState(menu, item, flags, MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return changeState(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text) {
    return InsertMenu(menu, noItem, flags | MF_BYPOSITION, newItem, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text) {
    // Before the item named, in whichever popup it is; only a position past the end appends.
    std::optional<MenuPlace> before = findMenuItem(menu, position, flags);
    if (!before && (flags & MF_BYPOSITION) != 0 && findMenu(menu) != nullptr) {
        before = MenuPlace{menu, findMenu(menu)->items.size()};
    }
    if (!before) return FALSE;
    // Described against the menu that really receives the item, which may be a popup inside the
    // one passed, so that the loop check looks at the right menu.
    const std::optional<MenuItem> item = describedItem(before->menu, flags, newItem, text);
    if (!item) return FALSE;
    std::vector<MenuItem>& items = findMenu(before->menu)->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(before->position), *item);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text) {
    const std::optional<MenuPlace> place = findMenuItem(menu, position, flags);
    if (!place) return FALSE;
    // The new item is made before the old one is touched, so a refusal leaves the menu as it was.
    const std::optional<MenuItem> item = describedItem(place->menu, flags, newItem, text);
    if (!item) return FALSE;
    MenuItem old = std::exchange(itemAt(*place), *item);
    // Passing the same popup handle again, to change only the text for example, keeps the submenu;
    // otherwise the replaced item's popup is destroyed with it.
    if (old.popup != item->popup) destroyPopupOf(old);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    const std::optional<MenuPlace> place = findMenuItem(menu, position, flags);
    if (!place) return FALSE;
    std::vector<MenuItem>& items = findMenu(place->menu)->items;
    // Copied because erase ends the element's life, and its popup handle is still needed to
    // destroy the submenu afterwards.
    const MenuItem removed = items[place->position];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(place->position));
    destroyPopupOf(removed);
    return TRUE;
}

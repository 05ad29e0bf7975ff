/*
 * Keeps the menu records in a map from handle to separately allocated record, so a Menu pointer
 * stays good while other menus come and go, until its own is freed. allocateMenu takes a handle
 * and stores a record under it; freeMenu erases the record and queues the handle for reuse. Item
 * searches give a path of handles and positions, which itemAt turns into a reference.
 */
#include "user/menus/menu_table.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_map>

namespace {

constexpr unsigned firstHandle = 1;
constexpr unsigned handleCount = 0x10000;

struct MenuTable {
    std::unordered_map<HMENU, std::unique_ptr<Menu>> records;
    unsigned nextFresh = firstHandle;
    std::deque<HMENU> freed; // oldest first
};

MenuTable& table() {
    static MenuTable menus;
    return menus;
}

HMENU takeHandle() {
    MenuTable& menus = table();
    // Numbers 1 to 0xFFFF are each given out once before a freed one returns, so a stale handle
    // stays unknown for long.
    if (menus.nextFresh < handleCount) return static_cast<HMENU>(menus.nextFresh++);
    if (menus.freed.empty()) return 0;
    const HMENU reused = menus.freed.front();
    menus.freed.pop_front();
    return reused;
}

// Depth first: an item of a popup comes before the items after that popup.
bool findByCommand(HMENU menu, UINT id, std::vector<MenuPlace>& path) {
    const Menu* record = findMenu(menu);
    if (record == nullptr) return false;
    for (std::size_t position = 0; position < record->items.size(); ++position) {
        const MenuItem& item = record->items[position];
        // Pushed before the descent and popped when nothing below matches: an id found second in
        // the popup at position 0 leaves {menu, 0}, {popup, 1}.
        path.push_back({menu, position});
        if (item.isPopup() ? findByCommand(item.popup, id, path)
                           : !item.isSeparator() && item.id == id) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

} // namespace

Menu* findMenu(HMENU menu) {
    const auto found = table().records.find(menu);
    return found == table().records.end() ? nullptr : found->second.get();
}

Menu& allocateMenu() {
    const HMENU handle = takeHandle();
    // 65,535 menus at once is far past what any program here makes.
    if (handle == 0) std::abort();
    std::unique_ptr<Menu>& record = table().records[handle];
    record = std::make_unique<Menu>();
    record->handle = handle;
    return *record;
}

void freeMenu(HMENU menu) {
    // Queued only when a record was really erased, so freeing 0 or a handle already freed adds
    // nothing.
    if (table().records.erase(menu) != 0) table().freed.push_back(menu);
}

std::vector<MenuPlace> findMenuItemPath(HMENU menu, UINT item, UINT flags) {
    std::vector<MenuPlace> path;
    if ((flags & MF_BYPOSITION) == 0) {
        findByCommand(menu, item, path);
        return path;
    }
    const Menu* record = findMenu(menu);
    if (record != nullptr && item < record->items.size()) path.push_back({menu, item});
    return path;
}

std::optional<MenuPlace> findMenuItem(HMENU menu, UINT item, UINT flags) {
    const std::vector<MenuPlace> path = findMenuItemPath(menu, item, flags);
    if (path.empty()) return std::nullopt;
    return path.back();
}

MenuItem& itemAt(const MenuPlace& place) {
    // The place must still exist: neither handle nor position is checked.
    return findMenu(place.menu)->items[place.position];
}

bool setMenuItemPicture(HMENU menu, UINT item, UINT flags, MenuPicture picture) {
    const std::optional<MenuPlace> place = findMenuItem(menu, item, flags);
    if (!place) return false;
    itemAt(*place).picture = picture;
    return true;
}

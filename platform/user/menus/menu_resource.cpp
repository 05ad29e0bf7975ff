// LoadMenu: a menu made from its template in the resource table.
#include <platform/menu.h>
#include <platform/resource.h>

namespace {

HMENU buildMenu(const MenuTemplate& source) {
    const HMENU menu = CreateMenu();
    for (std::size_t i = 0; i < source.count; ++i) {
        const MenuTemplateItem& item = source.items[i];
        const bool popup = (item.flags & MF_POPUP) != 0 && item.popup != nullptr;
        // A nested menu is built in full before its item is appended, because AppendMenu takes the
        // popup's handle in place of an id and refuses a handle that names no menu.
        const UINT newItem = popup ? buildMenu(*item.popup) : item.id;
        AppendMenu(menu, item.flags, newItem, item.text);
    }
    return menu;
}

} // namespace

// Each successful call builds a new menu.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    const ResourceEntry* entry = FindResourceEntry(instance, ResourceKind::Menu, name);
    if (entry == nullptr) return 0;
    return buildMenu(*static_cast<const MenuTemplate*>(entry->data));
}

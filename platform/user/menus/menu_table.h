// The menu table: every menu is a record found by its 16-bit handle, holding its items.
//
// Menus are looked up again after every call that may run a window procedure, as windows are.
#pragma once

#include <platform/menu.h>

#include <optional>
#include <string>
#include <vector>

// A picture a menu bar item shows in place of its text: a maximized MDI child's caption
// boxes, which the child lends its frame's bar.
enum class MenuPicture { None, SystemMenuBox, RestoreBox };

struct MenuItem {
    UINT flags = 0; // MF_SEPARATOR or MF_POPUP, MF_CHECKED, MF_GRAYED, MF_DISABLED
    WORD id = 0;    // the command of a command item
    HMENU popup = 0;
    std::string text;
    MenuPicture picture = MenuPicture::None; // an item made again (ModifyMenu) shows its text

    bool isSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool isPopup() const { return (flags & MF_POPUP) != 0; }
    // A command that may be chosen: not a separator nor a popup, neither grayed nor disabled.
    bool isChoosable() const {
        return (flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED)) == 0;
    }
};

struct Menu {
    HMENU handle = 0;
    std::vector<MenuItem> items;
    // The bar's height at the width it was last laid out for; DrawMenuBar lays it out again.
    int barWidth = -1;
    int barHeight = 0;
};

// nullptr for 0 or a stale handle.
Menu* findMenu(HMENU menu);
// A new empty menu with a handle no live menu has; freed handles are used again oldest first.
Menu& allocateMenu();
// Frees the record only; the popups of its items are the caller's.
void freeMenu(HMENU menu);

// One step of the way to an item: the menu and the item's position in it.
struct MenuPlace {
    HMENU menu;
    std::size_t position;
};

// The item named by position (MF_BYPOSITION) or by command id, searched depth first through
// the popups. The way leads from menu to the item: the popup items passed, then the item.
std::vector<MenuPlace> findMenuItemPath(HMENU menu, UINT item, UINT flags);
// The item itself, or nullopt when there is none.
std::optional<MenuPlace> findMenuItem(HMENU menu, UINT item, UINT flags);
MenuItem& itemAt(const MenuPlace& place);
// Shows the item as that picture; false when there is no such item.
bool setMenuItemPicture(HMENU menu, UINT item, UINT flags, MenuPicture picture);

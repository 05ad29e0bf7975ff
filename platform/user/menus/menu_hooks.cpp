/*
 * Connects the menus to the window manager by filling in its non-client hooks, registering the
 * popup class and adding a listener that discards the system menu of a window being destroyed.
 */
#include "user/menus/menu_hooks.h"

#include "user/menus/menu_bar.h"
#include "user/menus/menu_popup.h"
#include "user/menus/menu_system.h"
#include "user/menus/menu_tracking.h"
#include "user/windows/nonclient_hooks.h"
#include "user/windows/window_lifecycle.h"

#include <platform/menu.h>

void registerMenuSystem() {
    NonClientHooks& hooks = nonClientHooks();
    hooks.loadClassMenu = LoadMenu;
    hooks.destroyMenu = [](HMENU menu) { DestroyMenu(menu); };
    hooks.menuBarHeight = menuBarHeight;
    hooks.paintMenuBar = paintMenuBar;
    hooks.trackMenu = trackMenu;
    registerPopupMenuClass();
    addDestroyListener(discardSystemMenu);
}

/*
 * Fills the shared table of non-client hooks with the menu functions, registers the popup window
 * class, and has a window's system menu discarded when the window is destroyed.
 */
#include "user/menu_hooks.h"

#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "user/menu_system.h"
#include "user/menu_tracking.h"
#include "user/nonclient_hooks.h"
#include "user/window_lifecycle.h"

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

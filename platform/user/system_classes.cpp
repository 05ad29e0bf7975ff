// The system's window classes: "Button", "ListBox", "Edit", "Static", "ScrollBar",
// "MDIClient", "#32772" and the popup menus' class, with the menus' part of the non-client
// area. The window manager below cannot name them, so this file hands it their registration
// before main, and it registers them all when a class is first looked up. tralo_user links
// this file whole, so that every program of the user layer has it.
#include "user/controls/control_classes.h"
#include "user/mdi/mdi_classes.h"
#include "user/menus/menu_hooks.h"
#include "user/windows/window_class.h"

namespace {

void registerSystemClasses() {
    registerControlClasses();
    registerMenuSystem();
    registerMdiClasses();
}

[[maybe_unused]] const bool registrationHandedOver =
    (setSystemClassRegistration(registerSystemClasses), true);

} // namespace

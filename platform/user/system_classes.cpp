#include "user/system_classes.h"

#include "user/controls/control_classes.h"
#include "user/mdi/mdi_classes.h"
#include "user/menus/menu_hooks.h"

// Each control file adds its registration call here (registerSystemClass of window_class.h).
void registerSystemClasses() {
    registerControlClasses();
    registerMenuSystem();
    registerMdiClasses();
}

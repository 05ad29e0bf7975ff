#include "user/system_classes.h"

#include "user/control_classes.h"
#include "user/mdi_classes.h"
#include "user/menu_hooks.h"

// Each control file adds its registration call here (registerSystemClass of window_class.h).
void registerSystemClasses() {
    registerControlClasses();
    registerMenuSystem();
    registerMdiClasses();
}

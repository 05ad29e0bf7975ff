#include "user/system_classes.h"

// Each control file adds its registration call here (registerSystemClass of window_class.h).
void registerSystemClasses() {}

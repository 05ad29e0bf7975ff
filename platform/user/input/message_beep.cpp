// A beep sounds the desktop's bell where the host has one, and a driver standing in for the
// user hears of it.
#include "display/backend.h"
#include "user/input/driver_hooks.h"

#include <platform/user.h>

BOOL MessageBeep(UINT) {
    noteBeepForDriver();
    // A beep before anything was drawn opens no window for itself.
    if (display::Backend* host = display::currentBackend()) host->beep();
    return TRUE;
}

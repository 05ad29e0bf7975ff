// A beep sounds the desktop's bell where the host has one, and is counted, for tests to see.
#include "display/backend.h"
#include "user/test_hooks.h"

#include <platform/user.h>

BOOL MessageBeep(UINT) {
    noteBeep();
    // A beep before anything was drawn opens no window for itself.
    if (display::Backend* host = display::currentBackend()) host->beep();
    return TRUE;
}

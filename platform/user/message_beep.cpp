// The host gives no way to sound the bell, so a beep is counted, for tests to see.
#include "user/test_hooks.h"

#include <platform/user.h>

BOOL MessageBeep(UINT) {
    noteBeep();
    return TRUE;
}

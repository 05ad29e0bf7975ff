// Which MDI child is active: its caption drawn active, in front of the others, with the
// focus, checked in the window list; each child hears of its change through WM_MDIACTIVATE,
// the one losing the activation first.
#pragma once

#include <platform/user.h>

// child 0 leaves none active. While a child is maximized, the one activated next takes its
// place maximized (an icon asked WM_QUERYOPEN first).
void activateChild(HWND client, HWND child);
// WM_MDINEXT: from a child (0: the active one), the next behind it, which is activated while
// the child goes to the back; or the previous, the child at the back.
void activateNextChild(HWND client, HWND from, bool previous);
// The child to activate when that one goes: the front-most other shown child; 0 when none.
HWND successorOf(HWND client, HWND leaving);

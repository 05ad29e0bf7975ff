// The host ending the session: SIGTERM and SIGHUP are the question Windows asks before it ends,
// which the platform sends the frame as WM_QUERYENDSESSION from whatever loop runs, a menu's
// or a box's as well as the program's own. If every window agrees the session ends: the
// frame hears WM_ENDSESSION, the quit message ends every loop and nothing is saved, as when
// Windows ends under it. A host window destroyed from outside ends the session unasked, in
// the same way.
#pragma once

#include <platform/types.h>

// Catches SIGTERM and SIGHUP from now on; their default would end the program at once.
void watchSessionEndSignals();

// Kept by the frame: cleared when it is made, set at WM_ENDSESSION; while set, no close saves
// the settings.
void setSessionEnded(BOOL ended);
BOOL sessionHasEnded();

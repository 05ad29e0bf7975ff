// The host ending the session: SIGTERM and SIGHUP are the question Windows asks before it ends
// (WM_QUERYENDSESSION to the frame). If every window agrees the program ends, and nothing is
// saved, as when Windows ends under it. A host window destroyed from outside ends the session
// unasked: the frame hears WM_ENDSESSION and the loop ends, again with nothing saved.
#pragma once

#include <platform/types.h>

// Catches SIGTERM and SIGHUP from now on; their default would end the program at once.
void watchSessionEndSignals();

// Called by the message loop between messages, never inside a modal loop: when one of the
// signals came since the last call, asks the frame, and when it agrees destroys it without
// saving; its destruction posts the quit message that ends the loop.
void answerSessionEnd();

// Kept by the frame: cleared when it is made, set at WM_ENDSESSION; while set, no close saves
// the settings.
void setSessionEnded(BOOL ended);
BOOL sessionHasEnded();

// The queue: posted messages, the quit flag, input and painting, taken in that order.
#pragma once

#include <platform/user.h>

// Drops the posted messages of a window that is going away.
void discardPostedMessages(HWND hwnd);
// Waits for the host's next input (the host is shown the screen first). false when none can
// come: on the headless screen, once all injected input is used.
bool waitForInput();
// Something waits: a posted message, the quit flag, input or painting.
bool messageWaiting();
// Clears the queue and the quit flag (tests start again from nothing).
void resetMessageQueue();

// Input: the host's mouse and key events become messages when they are taken from the queue,
// so capture, focus and enabled state are those of that moment. Mouse input goes to the
// capture window, else to the window under the mouse (WM_NCHITTEST tells client from
// non-client); keys go to the focus window. Input for a disabled window is dropped, and a
// press on one beeps.
#pragma once

#include "display/host_event.h"

#include <platform/user.h>

void queueHostEvent(const display::HostEvent& event);
// Takes what the host has ready, without waiting.
void pumpHostEvents();
// The next input message for filter and its children in [first, last]; false when none waits
// or the next one is for another window.
bool takeInputMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove);
// The character a key-down message types (for TranslateMessage); 0 when none.
int characterOfKeyMessage(const MSG& msg);
// Whether the key message taken last let go of Alt with no other key pressed since Alt went
// down. Input keeps this, as an accelerator may take the keys in between from every window.
bool isAltLetGoAlone();
// Forgets waiting input and the key and button state.
void resetInput();

DWORD currentTime();
POINT mousePosition();

// Test hooks of the display: run on the headless screen, inject the user's input as the host
// would deliver it, and write what the screen shows to a PNG file.
//
// The program runs on the headless screen when TRALO_HEADLESS=1 is set or when a test calls
// useHeadless before anything is drawn. Injected input waits in the order given until the
// platform reads it.
#pragma once

#include <platform/keys.h>
#include <platform/types.h>

namespace display {

// Replaces the screen with a headless one of that size in pixels, cleared to black, with no
// input waiting.
void useHeadless(int width, int height);

// Mouse input at screen coordinates; button is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. clicks
// counts the presses in quick succession, as the host tells it: 2 for the second press of a
// double click.
void injectMouseMove(int x, int y);
void injectMouseButton(int button, bool down, int x, int y, int clicks = 1);
// steps > 0: turned away from the user.
void injectMouseWheel(int x, int y, int steps);

// A key going down or up. Shift, Control and Alt (VK_SHIFT, VK_CONTROL, VK_MENU) stay held
// for the keys after them until they are released. A key down on a US keyboard that types a
// character (a letter, a digit, the space, punctuation) is followed by that character, as the
// host sends it; with Control or Alt held no character follows.
void injectKey(int virtualKey, bool down);
// A typed character of the Windows character set, as a keyboard layout may give without any
// key of its own (an accented letter).
void injectCharacter(unsigned char character);
// The user closes the host window, or gives it a new size (in screen pixels).
void injectCloseRequest();
// The host window destroyed from outside (a window manager's forced close).
void injectWindowGone();
void injectResize(int width, int height);

// The logical pixels per inch that GetDeviceCaps answers (LOGPIXELSX, LOGPIXELSY) and that
// size the system font: 96 by 96 unless set.
void setLogicalPixelsPerInch(int x, int y);

// Writes the screen, or the part of it in area, to a PNG file. FALSE when it cannot be
// written or the area holds no pixel of the screen.
BOOL writeScreenPng(const char* path, const RECT* area = nullptr);

// The host window's title as the platform last set it, in the Windows character set.
const char* hostTitle();

} // namespace display

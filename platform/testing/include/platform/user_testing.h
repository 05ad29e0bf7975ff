// The test driver: tests drive the platform as a user would, on the headless screen of
// display_testing.h. They inject input at screen coordinates, run the queue until it is
// idle, and answer every dialog and message box through a responder, which sees the box and
// presses one of its buttons (or a key) as a user would.
//
// A modal box that starts on the headless screen with no responder installed fails the test
// at once with its text and ends as if cancelled, so no test hangs on an unexpected question.
// So does a program that waits for input when none is left and no idle handler gives more.
#pragma once

#include <platform/display_testing.h>
#include <platform/user.h>

#include <functional>
#include <string>
#include <vector>

enum class ModalKind { MessageBox, Dialog };

struct ModalButton {
    std::string text; // as shown, with its & mnemonic marker
    int id;           // the answer or command id it gives
    HWND window;
};

struct ModalBox {
    ModalKind kind;
    std::string name;    // a dialog's template name; a message box's text
    std::string caption; // as shown
    std::vector<ModalButton> buttons;
    HWND window; // the box itself
};

// Called when a modal box has been shown and before its loop takes any input; it injects the
// user's answer. An empty function removes it.
using ModalResponder = std::function<void(const ModalBox& box)>;
void setModalResponder(ModalResponder responder);

// Called when GetMessage would wait with no input left; answers true when it injected more
// (or posted something), false when the program would wait for ever.
using IdleHandler = std::function<bool()>;
void setIdleHandler(IdleHandler handler);

// Receives the text of every failure the driver finds. Without one, the text is printed and
// the process aborts. The screen is written to a PNG file first (writeFailureScreenshot).
using FailureReporter = std::function<void(const std::string& text)>;
void setFailureReporter(FailureReporter reporter);

// Mouse input at screen coordinates, with the left button unless another is named.
void moveMouse(int x, int y);
void pressMouse(int x, int y, int button = VK_LBUTTON);
void releaseMouse(int x, int y, int button = VK_LBUTTON);
void clickMouse(int x, int y, int button = VK_LBUTTON);
// Two clicks in quick succession: the second press is a double click.
void doubleClickMouse(int x, int y);
// A click on the middle of a window (a button of a box, say).
void clickWindow(HWND hwnd);
// A key going down and up; Shift, Control and Alt stay held between keyDown and keyUp.
void pressKey(int virtualKey);
void keyDown(int virtualKey);
void keyUp(int virtualKey);

// Takes and dispatches messages (translating keys) until nothing waits: no posted message,
// no input, nothing to paint. Stops at WM_QUIT, which stays posted.
void runUntilIdle();

// The middle of a window's client area (its whole rectangle for an icon), on the screen.
POINT windowCenter(HWND hwnd);
// Beeps since the last reset.
int beepCount();
// Writes the screen to TRALO_FAILURE_DIR (or the temporary directory) as NAME.png; answers
// the path, empty when it could not be written.
std::string writeFailureScreenshot(const std::string& name);

// Starts the window manager again for the next test: every window is destroyed, the
// program's classes, the queue, focus, capture and active window, the responder, the idle
// handler and the beep count are forgotten.
void resetWindowManager();

// The test driver of user_testing.h. It stands in for the user through the window manager's
// driver hooks (driver_hooks.h), installed before main in every program that links it.
#include <platform/user_testing.h>

#include "user/dialogs/dialog_focus.h"
#include "user/input/driver_hooks.h"
#include "user/input/focus_capture.h"
#include "user/windows/coordinates.h"
#include "user/windows/host_window.h"
#include "user/windows/message_queue.h"
#include "user/windows/window_class.h"

#include "display/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct DriverState {
    ModalResponder responder;
    IdleHandler idleHandler;
    FailureReporter reporter;
    int beeps = 0;
};

DriverState& driver() {
    static DriverState state;
    return state;
}

void reportFailure(const std::string& text) {
    const std::string screenshot = writeFailureScreenshot("tralo-failure");
    const std::string report =
        screenshot.empty() ? text : text + " (the screen is in " + screenshot + ")";
    if (driver().reporter) {
        driver().reporter(report);
        return;
    }
    std::fprintf(stderr, "%s\n", report.c_str());
    std::abort();
}

bool runIdleHandler() {
    return driver().idleHandler && driver().idleHandler();
}

std::string windowText(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The box as the responder sees it: its caption and its push buttons.
ModalBox describeBox(const ModalBoxInfo& shown) {
    const ModalKind kind =
        shown.kind == ModalBoxKind::MessageBox ? ModalKind::MessageBox : ModalKind::Dialog;
    ModalBox box{kind, shown.name, windowText(shown.window), {}, shown.window};
    for (HWND control = GetWindow(shown.window, GW_CHILD); control != 0;
         control = GetWindow(control, GW_HWNDNEXT)) {
        if (isPushButton(control))
            box.buttons.push_back({windowText(control), GetDlgCtrlID(control), control});
    }
    return box;
}

bool respondToModalBox(const ModalBoxInfo& shown) {
    if (!driver().responder) {
        reportFailure("A modal box opened with no responder: " + shown.name);
        return false;
    }
    // A copy: the responder may replace itself.
    const ModalResponder responder = driver().responder;
    responder(describeBox(shown));
    return true;
}

void noteBeep() {
    ++driver().beeps;
}

[[maybe_unused]] const bool installed = [] {
    DriverHooks& hooks = driverHooks();
    hooks.giveMoreInput = runIdleHandler;
    hooks.answerModalBox = respondToModalBox;
    hooks.reportStuck = reportFailure;
    hooks.noteBeep = noteBeep;
    return true;
}();

} // namespace

void setModalResponder(ModalResponder responder) {
    driver().responder = std::move(responder);
}

void setIdleHandler(IdleHandler handler) {
    driver().idleHandler = std::move(handler);
}

void setFailureReporter(FailureReporter reporter) {
    driver().reporter = std::move(reporter);
}

void moveMouse(int x, int y) {
    display::injectMouseMove(x, y);
}

void pressMouse(int x, int y, int button) {
    display::injectMouseButton(button, true, x, y);
}

void releaseMouse(int x, int y, int button) {
    display::injectMouseButton(button, false, x, y);
}

void clickMouse(int x, int y, int button) {
    moveMouse(x, y);
    pressMouse(x, y, button);
    releaseMouse(x, y, button);
}

void doubleClickMouse(int x, int y) {
    clickMouse(x, y);
    display::injectMouseButton(VK_LBUTTON, true, x, y, 2);
    releaseMouse(x, y);
}

void clickWindow(HWND hwnd) {
    const POINT centre = windowCenter(hwnd);
    clickMouse(centre.x, centre.y);
}

void pressKey(int virtualKey) {
    keyDown(virtualKey);
    keyUp(virtualKey);
}

void keyDown(int virtualKey) {
    display::injectKey(virtualKey, true);
}

void keyUp(int virtualKey) {
    display::injectKey(virtualKey, false);
}

void runUntilIdle() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

POINT windowCenter(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return {0, 0};
    const RECT client = clientRectOnScreen(*window);
    return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

int beepCount() {
    return driver().beeps;
}

std::string writeFailureScreenshot(const std::string& name) {
    const char* directory = std::getenv("TRALO_FAILURE_DIR");
    if (directory == nullptr) directory = std::getenv("TMPDIR");
    const std::string path =
        std::string(directory != nullptr ? directory : "/tmp") + "/" + name + ".png";
    return display::writeScreenPng(path.c_str()) ? path : std::string();
}

void resetWindowManager() {
    driver().responder = {};
    driver().idleHandler = {};
    const std::vector<HWND> topLevel = desktopWindow().children;
    for (HWND hwnd : topLevel)
        DestroyWindow(hwnd);
    unregisterProgramClasses();
    resetMessageQueue();
    resetFocusAndCapture();
    resetHostWindow();
    SetCursor(0);
    desktopWindow().update = {};
    driver().beeps = 0;
}

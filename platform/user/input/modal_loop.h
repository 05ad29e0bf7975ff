// Modal loops: a nested message loop that runs until its end is called, with the windows it
// keeps from the user disabled for its duration. Dialogs, message boxes, menu tracking and
// window tracking run in one. A loop cannot be entered again while it runs, and every exit
// (end, WM_QUIT, no more input on the headless screen) restores what it disabled.
#pragma once

#include "user/input/driver_hooks.h"

#include <platform/user.h>

#include <functional>
#include <optional>

class ModalLoop {
  public:
    // On the headless screen, a loop with a box (dialog or message box) has the driver that
    // stands in for the user answer it (driver_hooks.h). systemModal keeps every top-level window
    // but the box from the user, else only the owner (and with it its children). cancelResult is
    // the answer when the loop ends without end().
    ModalLoop(std::optional<ModalBoxInfo> box, HWND owner, bool systemModal, int cancelResult);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs until end(); answers its result. filter sees each message first and answers true
    // when it consumed it (a dialog's keyboard handling); the rest is translated and
    // dispatched.
    int run(const std::function<bool(MSG&)>& filter = {});
    void end(int result);
    bool running() const { return running_; }

  private:
    void disableWindows(HWND owner, bool systemModal);
    bool takeOneMessage(const std::function<bool(MSG&)>& filter);

    std::optional<ModalBoxInfo> box_;
    std::vector<HWND> disabled_; // what this loop disabled, to enable again
    int result_;
    bool running_ = false;
    bool ended_ = false;
};

// How many modal loops are running.
int modalLoopDepth();

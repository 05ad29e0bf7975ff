/*
 * Gives each driver hook a wrapper that tests it for null and supplies what happens without it, so
 * callers need no check of their own. All share one static set of hooks.
 */
#include "user/input/driver_hooks.h"

#include "display/headless_backend.h"

#include <cstdio>
#include <cstdlib>

DriverHooks& driverHooks() {
    static DriverHooks hooks;
    return hooks;
}

bool onHeadlessScreen() {
    return display::headlessBackend() != nullptr;
}

bool driverGivesMoreInput() {
    return driverHooks().giveMoreInput != nullptr && driverHooks().giveMoreInput();
}

bool driverAnswersModalBox(const ModalBoxInfo& box) {
    if (driverHooks().answerModalBox != nullptr) return driverHooks().answerModalBox(box);
    reportStuck("A modal box opened with no one to answer it: " + box.name);
    return false;
}

void reportStuck(const std::string& text) {
    // With a hook the caller goes on once it returns; without one, abort ends the program here.
    if (driverHooks().reportStuck != nullptr) {
        driverHooks().reportStuck(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

void noteBeepForDriver() {
    if (driverHooks().noteBeep != nullptr) driverHooks().noteBeep();
}

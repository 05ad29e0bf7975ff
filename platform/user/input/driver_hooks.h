// Where a driver that stands in for the user joins the window manager. The tests' driver
// (user_testing.h, in the testing library) installs these hooks; the program installs none.
// On the headless screen no input comes but what a driver gives, so there a wait that can
// never end stops the program with its reason.
#pragma once

#include <platform/types.h>

#include <string>

enum class ModalBoxKind { MessageBox, Dialog };

// A dialog or message box whose modal loop is starting.
struct ModalBoxInfo {
    ModalBoxKind kind;
    std::string name; // a dialog's template name; a message box's text
    HWND window;
};

struct DriverHooks {
    // GetMessage would wait with no input left: true when the driver gave more to do.
    bool (*giveMoreInput)() = nullptr;
    // The box is shown on the headless screen and its loop is about to take input: the
    // driver answers it as a user would. false when it could not.
    bool (*answerModalBox)(const ModalBoxInfo& box) = nullptr;
    // The program would wait for input that never comes; the text says where.
    void (*reportStuck)(const std::string& text) = nullptr;
    void (*noteBeep)() = nullptr;
};

DriverHooks& driverHooks();

// The headless screen is in use.
bool onHeadlessScreen();
// The hooks' calls, and what happens without a driver: no more input; a box nobody answers,
// reported stuck; a stuck program stops with the text; a beep goes unnoted.
bool driverGivesMoreInput();
bool driverAnswersModalBox(const ModalBoxInfo& box);
void reportStuck(const std::string& text);
void noteBeepForDriver();

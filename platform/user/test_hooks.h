// Where the platform meets the test driver (user_testing.h): on the headless screen, waiting
// with nothing left to do and a modal box starting are the test's to answer.
#pragma once

#include <platform/user_testing.h>

#include <string>

// The headless screen is in use.
bool testDriverActive();
// The test's idle handler, when the program would wait for input that never comes; false
// when there is none or it gave nothing more to do.
bool runIdleHandler();
// Hands the box to the test's responder. false (with the test failed) when there is none.
bool respondToModalBox(const ModalBox& box);
void reportTestFailure(const std::string& text);
void noteBeep();

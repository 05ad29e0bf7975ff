// The whole program started in-process on the headless screen, as its entry starts it:
// drives on temporary directories, a Windows directory inside drive C: (so that the settings
// file has a DOS path), and a responder that records every box and answers it by a script.
//
//   class MyTest : public program_testing::ProgramTest {};
//   TEST_F(MyTest, Closes) {
//       ASSERT_TRUE(start());
//       answerNext(IDNO);                 // the next box gets No; unscripted ones their first
//       button SendMessage(hwndFrame, WM_CLOSE, 0, 0); EXPECT_FALSE(settingsSaved());
//   }
#pragma once

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "common/dos_fixture.h"
#include "common/scoped_environment.h"
#include "dragdrop/list_box_proc.h"
#include "shell/startup.h"
#include "shell/test_windows.h"

#include <platform/dialog.h>
#include <platform/display_testing.h>
#include <platform/program.h>
#include <platform/text.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace program_testing {

constexpr HINSTANCE PROGRAM_INSTANCE = 1;

class ProgramTest : public dos_testing::DosFixture, protected WindowHelpers {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        display::useHeadless(screenWidth, screenHeight);
        endProgram();
        driveC = mapDrive('C');
        windowsDirectory = driveC + "/WINDOWS";
        dos_testing::makeHostDirectory(windowsDirectory);
        windowsVariable.emplace("TRALO_WINDIR", windowsDirectory.c_str());
    }

    void TearDown() override {
        if (HasFailure()) {
            writeFailureScreenshot(testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        resetWindowManager();
        setFailureReporter({});
        forgetProgramState();
        windowsVariable.reset();
        DosFixture::TearDown();
    }

    // The program entry's steps before the loop, then every message until nothing waits.
    BOOL start(LPCSTR commandLine = "") {
        instanceHandle = PROGRAM_INSTANCE;
        if (!registerWindowClasses(PROGRAM_INSTANCE)) return FALSE;
        listBoxProcInstance = MakeProcInstance(LISTBOXPROC, PROGRAM_INSTANCE);
        const BOOL started = startInstance(PROGRAM_INSTANCE, commandLine, SW_SHOWNORMAL);
        runUntilIdle();
        return started;
    }

    // Every window gone and the program's state forgotten, for a test that starts it again.
    void endProgram() {
        resetWindowManager();
        setFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
        setModalResponder([this](const ModalBox& box) { answer(box); });
        shownBoxes.clear();
        answers.clear();
        forgetProgramState();
    }

    // The answer (a button id) of the next box; boxes without one get their first button.
    void answerNext(int buttonId) { answers.push_back(buttonId); }

    std::string settingsPath() const { return windowsDirectory + "/ZQWIN.INI"; }
    void writeSettings(const std::string& text) const {
        dos_testing::writeHostFile(settingsPath(), text);
    }
    // Whether a save wrote zqwin.ini, whatever case the host gave its name.
    bool settingsSaved() const {
        for (const auto& entry : std::filesystem::directory_iterator(windowsDirectory)) {
            if (lstrcmpi(entry.path().filename().c_str(), "zqwin.ini") == 0) return true;
        }
        return false;
    }
    void writeWinIni(const std::string& text) const {
        dos_testing::writeHostFile(windowsDirectory + "/WIN.INI", text);
    }

    // The MDI children front to back, leaving out the titles of icons.
    static std::vector<HWND> documents() {
        std::vector<HWND> children;
        for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetWindow(child, GW_OWNER) == 0) children.push_back(child);
        }
        return children;
    }

    int screenWidth = 800;
    int screenHeight = 600;
    std::string driveC;
    std::string windowsDirectory;
    std::vector<ModalBox> shownBoxes;
    std::deque<int> answers;

  protected:
    // Clicks the box's button of that id; the first button, and a failure, when it has none.
    static void clickButton(const ModalBox& box, int wanted) {
        for (const ModalButton& button : box.buttons) {
            if (button.id == wanted) {
                clickWindow(button.window);
                return;
            }
        }
        ADD_FAILURE() << "no button " << wanted << " in \"" << box.name << "\"";
        clickWindow(box.buttons.at(0).window);
    }

  private:
    void answer(const ModalBox& box) {
        shownBoxes.push_back(box);
        const int wanted = answers.empty() ? box.buttons.at(0).id : answers.front();
        if (!answers.empty()) answers.pop_front();
        clickButton(box, wanted);
    }

    static void forgetProgramState() {
        appSettings = AppSettings{};
        localeSettings = LocaleSettings{};
        instanceHandle = 0;
        if (listBoxProcInstance != 0) FreeProcInstance(listBoxProcInstance);
        listBoxProcInstance = 0;
        accelTable = 0;
        hwndFrame = hwndMDIClient = hwndTrash = hwndFree = 0;
        hwndActive = hwndActiveList = 0;
    }

    std::optional<testing_support::ScopedEnvironment> windowsVariable;
};

} // namespace program_testing

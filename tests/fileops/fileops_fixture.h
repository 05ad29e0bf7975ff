// What the file engine's tests share: temporary directories mapped as drives, a frame window
// on the headless screen to own the message boxes, and a user who answers them from a script.
#pragma once

#include "common/dos_fixture.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/operation_questions.h"

#include <platform/dialog.h>
#include <platform/display_testing.h>
#include <platform/file_testing.h>
#include <platform/memory_faults.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fileops_testing {

enum class Answer { Yes, No, Cancel, Escape, Ok };

// A message box as the user saw it.
struct SeenBox {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
};

// Bytes that show a piece copied twice, dropped or shifted; each seed gives other bytes.
inline std::string patterned(std::size_t size, unsigned seed = 0) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

inline LRESULT frameProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class FileOpsTest : public dos_testing::DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        display::useHeadless(640, 480);
        resetWindowManager();
        setFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
        WNDCLASS frameClass{};
        frameClass.lpfnWndProc = frameProcedure;
        frameClass.hInstance = 1;
        frameClass.lpszClassName = "TraloClass";
        ASSERT_TRUE(RegisterClass(&frameClass));
        hwndFrame = CreateWindow("TraloClass", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                 480, 0, 0, 1, nullptr);
        ASSERT_NE(hwndFrame, 0);
        appSettings.confirmPolicy = CMD_CONFIRM_NONE;
        appSettings.transferMode = CMD_COPY;
        setModalResponder([this](const ModalBox& box) { respond(box); });
        localBlocks = memoryBlocksInUse(HeapKind::Local);
        globalBlocks = memoryBlocksInUse(HeapKind::Global);
    }

    void TearDown() override {
        ClearInjectedDiskFull();
        ClearInjectedNoUnnamedFiles();
        EXPECT_TRUE(answers.empty()) << answers.size() << " answers were never asked for";
        EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), localBlocks) << "local blocks leaked";
        EXPECT_EQ(memoryBlocksInUse(HeapKind::Global), globalBlocks) << "global blocks leaked";
        resetWindowManager();
        setFailureReporter({});
        hwndFrame = 0;
        DosFixture::TearDown();
    }

    // The answers the user gives, in order, to the boxes to come.
    void answer(std::initializer_list<Answer> given) { answers.insert(answers.end(), given); }

    // The texts of the boxes shown so far.
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const SeenBox& box : seen)
            shown.push_back(box.text);
        return shown;
    }

    static std::string overwriteQuestion(const std::string& path) {
        return "Trying to create " + path + ", but it already exists.  Should it be deleted?";
    }
    static std::string deleteQuestion(const std::string& path) {
        return "Do you really want to delete " + path + "?";
    }

    static struct stat hostStatus(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return status;
    }

    // Gives a host file a time of last change with a part of a second that DOS cannot hold.
    static void setHostTime(const std::string& path, time_t seconds, long nanoseconds) {
        timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }

    std::vector<SeenBox> seen;
    // Done while each box is shown, before it is answered: what the user does elsewhere first.
    std::function<void(const SeenBox&)> whileAsked;
    // What the operations under test were told: copy, and ask nothing.
    OperationQuestions questions{TransferMode::Copy, ConfirmPolicy::None, true};

  private:
    void respond(const ModalBox& box) {
        SeenBox shown{box.name, box.caption, {}};
        for (const ModalButton& button : box.buttons)
            shown.buttons.push_back(button.text);
        seen.push_back(shown);
        if (whileAsked) whileAsked(shown);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected box: " << box.name;
            pressKey(VK_ESCAPE);
            return;
        }
        Answer given = answers.front();
        answers.pop_front();
        if (given == Answer::Escape) {
            pressKey(VK_ESCAPE);
            return;
        }
        const char* wanted = given == Answer::Yes  ? "&Yes"
                             : given == Answer::No ? "&No"
                             : given == Answer::Ok ? "OK"
                                                   : "Cancel";
        for (const ModalButton& button : box.buttons) {
            if (button.text == wanted) {
                clickWindow(button.window);
                return;
            }
        }
        ADD_FAILURE() << "no button " << wanted << " on: " << box.name;
        pressKey(VK_ESCAPE);
    }

    std::deque<Answer> answers;
    std::size_t localBlocks = 0;
    std::size_t globalBlocks = 0;
};

} // namespace fileops_testing

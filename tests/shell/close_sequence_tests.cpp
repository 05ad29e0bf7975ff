// The end of the program: a close of the frame asks the children, then the trash, and saves
// the settings only when all agree; the end of the session (SIGTERM, SIGHUP) asks the same and
// never saves; a host window destroyed from outside ends it unasked, saving nothing.
#include "shell/close_queries.h"
#include "shell/session_end.h"

#include "base/command_ids.h"
#include "base/entry_table.h"
#include "dragdrop/trash_drop.h"
#include "shell/program_fixture.h"
#include "trash/free_space_window.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/display_testing.h>
#include <platform/menu.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

using program_testing::ProgramTest;

constexpr LPCSTR SELECTION_QUESTION = "Do you want to exit, while items have been selected?";

class CloseSequenceTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        dos_testing::writeHostFile(driveC + "/A.TXT", "a");
        dos_testing::writeHostFile(driveC + "/B.TXT", "b");
        ASSERT_TRUE(start());
        watchSessionEndSignals();
    }

    // A directory window on C:\ with its first entry selected.
    HWND openWithSelection() {
        clickWindow(driveButtons[2]);
        runUntilIdle();
        const HWND window = documents().front();
        const HWND list = GetWindowWord(window, GWW_LIST_BOX);
        SendMessage(list, LB_SETSEL, TRUE, 0);
        EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
        return window;
    }

    std::vector<std::string> questionsAsked() const {
        std::vector<std::string> texts;
        for (const ModalBox& box : shownBoxes)
            texts.push_back(box.name);
        return texts;
    }

    // The loop as the program runs it, with the user's part given by the idle handler: once
    // nothing waits, `act` runs (and input is injected so that the loop takes it up).
    int runLoopAfter(const std::function<void()>& act) {
        bool acted = false;
        setIdleHandler([&] {
            if (acted) return false;
            acted = true;
            act();
            display::injectMouseMove(5, 5);
            return true;
        });
        const int exitCode = runMessageLoop();
        setIdleHandler({});
        return exitCode;
    }
};

TEST_F(CloseSequenceTest, EveryWayOfClosingSaves) {
    struct Way {
        std::string name;
        std::function<void()> close;
    };
    const std::vector<Way> ways = {
        {"WM_CLOSE", [] { PostMessage(hwndFrame, WM_CLOSE, 0, 0); }},
        {"Exit", [] { PostMessage(hwndFrame, WM_COMMAND, CMD_EXIT, 0); }},
        {"Alt+F4",
         [] {
             display::injectKey(VK_MENU, true);
             display::injectKey(VK_F4, true);
             display::injectKey(VK_F4, false);
             display::injectKey(VK_MENU, false);
         }},
        {"the host window's close", [] { display::injectCloseRequest(); }},
    };
    for (const Way& way : ways) {
        endProgram();
        std::filesystem::remove(settingsPath());
        ASSERT_TRUE(start());
        EXPECT_EQ(runLoopAfter(way.close), 0) << way.name;
        EXPECT_FALSE(IsWindow(hwndFrame)) << way.name;
        EXPECT_TRUE(settingsSaved()) << way.name;
    }
}

TEST_F(CloseSequenceTest, AWindowWithASelectionMayKeepTheFrame) {
    const HWND window = openWithSelection();
    answerNext(IDNO);
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(questionsAsked(), std::vector<std::string>{SELECTION_QUESTION});
    EXPECT_TRUE(IsWindow(hwndFrame));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(settingsSaved());

    answerNext(IDYES);
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwndFrame));
    EXPECT_TRUE(settingsSaved());
}

TEST_F(CloseSequenceTest, TheFirstRefusalEndsTheQuestions) {
    openWithSelection();
    openWithSelection();
    answerNext(IDNO);
    EXPECT_FALSE(queryCloseChildren());
    EXPECT_EQ(shownBoxes.size(), 1u);

    answerNext(IDYES);
    answerNext(IDYES);
    EXPECT_TRUE(queryCloseChildren());
    EXPECT_EQ(shownBoxes.size(), 3u);
}

// An icon is asked as an open window is; the Disk Free Space window always agrees.
TEST_F(CloseSequenceTest, IconsAreAskedTooAndTheFreeSpaceWindowAgrees) {
    const HWND window = openWithSelection();
    ShowWindow(window, SW_SHOWMINIMIZED);
    ASSERT_NE(createFreeSpaceWindow(), 0);
    answerNext(IDYES);
    EXPECT_TRUE(queryCloseChildren());
    EXPECT_EQ(questionsAsked(), std::vector<std::string>{SELECTION_QUESTION});
}

TEST_F(CloseSequenceTest, TheTrashIsAskedAfterTheWindows) {
    const HWND window = openWithSelection();
    ASSERT_EQ(dropSelectionOnTrash(GetWindowWord(window, GWW_LIST_BOX), hwndTrash), 0);
    SendMessage(GetWindowWord(window, GWW_LIST_BOX), LB_SETSEL, FALSE, -1);

    answerNext(IDCANCEL);
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(questionsAsked(),
              std::vector<std::string>{"Do you want to delete the items in the trash?"});
    EXPECT_TRUE(IsWindow(hwndFrame));
    EXPECT_FALSE(settingsSaved());

    answerNext(IDNO); // closes, and leaves the trash's entries on the disk
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwndFrame));
    EXPECT_TRUE(settingsSaved());
    for (LPCSTR name : {"/A.TXT", "/B.TXT", "/WINDOWS"})
        EXPECT_TRUE(dos_testing::hostExists(driveC + name)) << name;
}

TEST_F(CloseSequenceTest, TheEndOfTheSessionSavesNothing) {
    for (int signal : {SIGTERM, SIGHUP}) {
        endProgram();
        ASSERT_TRUE(start());
        EXPECT_EQ(runLoopAfter([signal] { std::raise(signal); }), 0) << signal;
        EXPECT_TRUE(sessionHasEnded()) << signal;
        EXPECT_FALSE(settingsSaved()) << signal;
    }
}

TEST_F(CloseSequenceTest, AHostWindowDestroyedFromOutsideEndsTheProgramSavingNothing) {
    openWithSelection();
    appSettings.sortCommand = CMD_SORT_NAME; // a choice that a save would keep
    EXPECT_EQ(runLoopAfter([] { display::injectWindowGone(); }), 0);
    EXPECT_TRUE(shownBoxes.empty()); // nobody is left to answer a question
    EXPECT_FALSE(settingsSaved());
}

// The question's box goes with the host window; its end is no answer of the user's.
TEST_F(CloseSequenceTest, AQuestionOpenWhenTheHostWindowGoesSavesNothing) {
    openWithSelection();
    setModalResponder([this](const ModalBox& box) {
        shownBoxes.push_back(box);
        display::injectWindowGone();
    });
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(questionsAsked(), std::vector<std::string>{SELECTION_QUESTION});
    EXPECT_FALSE(settingsSaved());
    EXPECT_EQ(runMessageLoop(), 0); // the quit message waits for the loop
}

TEST_F(CloseSequenceTest, ARefusalOutlivesTheEndOfTheSession) {
    openWithSelection();
    answerNext(IDNO);
    std::raise(SIGTERM);
    runUntilIdle();
    EXPECT_EQ(questionsAsked(), std::vector<std::string>{SELECTION_QUESTION});
    EXPECT_TRUE(IsWindow(hwndFrame));
    EXPECT_FALSE(sessionHasEnded());
    EXPECT_FALSE(settingsSaved());

    runUntilIdle(); // asked once per signal
    EXPECT_EQ(shownBoxes.size(), 1u);
}

// The frame's procedure with a listener in front, which raises SIGTERM the first time the menu
// bar waits for the user with no menu open, and notes whether the question came while the
// menu bar was still active.
bool menuBarWaiting = false;
bool signalRaised = false;
bool askedInTheMenuBar = false;
FARPROC frameOwnProcedure = 0;

LRESULT signallingFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
        menuBarWaiting = lParam == 0;
        if (menuBarWaiting && !signalRaised) {
            signalRaised = true;
            std::raise(SIGTERM);
        }
    }
    if (message == WM_MENUSELECT && LOWORD(static_cast<DWORD>(lParam)) == 0xFFFF) {
        menuBarWaiting = false; // the menu bar is left
    }
    if (message == WM_QUERYENDSESSION) askedInTheMenuBar = menuBarWaiting;
    return CallWindowProc(frameOwnProcedure, hwnd, message, wParam, lParam);
}

// A menu opened and closed with Escape leaves the menu bar active, its title highlighted; the
// end of the session reaches the program there as everywhere.
TEST_F(CloseSequenceTest, TheEndOfTheSessionReachesAnActiveMenuBar) {
    const FARPROC listener =
        MakeProcInstance(signallingFrameProc, program_testing::PROGRAM_INSTANCE);
    frameOwnProcedure = static_cast<FARPROC>(GetWindowLong(hwndFrame, GWL_WNDPROC));
    SetWindowLong(hwndFrame, GWL_WNDPROC, static_cast<LONG>(listener));
    menuBarWaiting = signalRaised = askedInTheMenuBar = false;

    const int exitCode = runLoopAfter([] {
        for (int key : {VK_MENU, VK_DOWN, VK_ESCAPE}) {
            display::injectKey(key, true);
            display::injectKey(key, false);
        }
    });
    SetWindowLong(hwndFrame, GWL_WNDPROC, static_cast<LONG>(frameOwnProcedure));
    FreeProcInstance(listener);
    EXPECT_TRUE(signalRaised);
    EXPECT_TRUE(askedInTheMenuBar);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(sessionHasEnded());
    EXPECT_FALSE(settingsSaved());
}

} // namespace

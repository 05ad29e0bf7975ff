/*
 * Checks how ModalLoop runs a box until it is answered, cancelled or overtaken by the end of the
 * session. The fixture builds a frame with a list and a box with one button, and runBox runs a
 * loop on that box. A responder set beforehand plays the user: it is called with the box that is
 * shown and injects input, which the loop then takes. The loop returns the value given to end, or
 * its cancel answer if it ends in another way.
 */
#include "user/user_test_support.h"

#include "user/input/modal_loop.h"

#include <platform/controls.h>
#include <platform/dialog.h>

namespace {

constexpr int cancelled = 2;

class ModalLoopTest : public WindowTest {
  protected:
    // The base fixture has to be set up before any window is created. The box is placed from (300,
    // 200) on, clear of the point (50, 50) that is clicked on the list.
    void SetUp() override {
        WindowTest::SetUp();
        frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                             0, 1, nullptr);
        list = makeWindow(0, {10, 10, 200, 200}, frame);
        box = CreateWindow("Recorder", "Tralo", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 200, 200,
                           120, frame, 0, 1, nullptr);
        yes = makeWindow(BS_PUSHBUTTON, {10, 50, 90, 80}, box, "&Yes", "Button");
    }

    // The box's loop; a click on its button ends it with the answer 6.
    int runBox(bool systemModal = false) {
        ModalLoop loop(ModalBoxInfo{ModalBoxKind::MessageBox, "Delete C:\\DOS\\X.TXT?", box}, frame,
                       systemModal, cancelled);
        Recorder::handlers()[box] = [this, &loop](HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
            // A button reports a click to its parent as WM_COMMAND with its control id in the low
            // word, so this is where the injected click becomes the answer.
            if (message == WM_COMMAND && LOWORD(wParam) == GetDlgCtrlID(yes)) loop.end(6);
            return DefWindowProc(hwnd, message, wParam, lParam);
        };
        const int answer = loop.run();
        // The handler refers to the local loop, so it has to go before this function returns and
        // the loop is destroyed.
        Recorder::handlers().erase(box);
        return answer;
    }

    HWND frame = 0;
    HWND list = 0;
    HWND box = 0;
    HWND yes = 0;
};

TEST_F(ModalLoopTest, TheResponderAnswersAndTheOwnerTakesNoInputMeanwhile) {
    std::vector<ModalBox> seen;
    bool frameEnabledDuringBox = true;
    setModalResponder([&](const ModalBox& shown) {
        seen.push_back(shown);
        frameEnabledDuringBox = IsWindowEnabled(frame) != FALSE;
        // The list sits in the disabled owner, so this click is refused with the single beep
        // counted below. It is queued ahead of the answering click and so is taken while the box
        // is still up.
        clickMouse(50, 50); // on the list behind the box: a second drag must not start
        pressKey('A');
        clickWindow(shown.buttons.at(0).window);
    });
    SetFocus(list);
    EXPECT_EQ(runBox(), 6);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "Delete C:\\DOS\\X.TXT?");
    EXPECT_EQ(seen[0].buttons[0].text, "&Yes");
    EXPECT_FALSE(frameEnabledDuringBox);
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder::count(list, WM_KEYDOWN), 0);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_TRUE(IsWindowEnabled(frame)); // given back when the loop ended
    // The same click as before now arrives, which shows that the box, and not the position, kept
    // it away.
    clickMouse(50, 50);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONDOWN), 1);
}

TEST_F(ModalLoopTest, ASystemModalBoxKeepsEveryOtherTopLevelWindowFromTheUser) {
    // This window is not the box's owner, so only the system modal flag gives the loop a reason to
    // disable it.
    const HWND other = makeWindow(0, {500, 0, 600, 100});
    bool otherEnabled = true;
    setModalResponder([&](const ModalBox& shown) {
        otherEnabled = IsWindowEnabled(other) != FALSE;
        clickWindow(shown.buttons.at(0).window);
    });
    EXPECT_EQ(runBox(true), 6);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_TRUE(IsWindowEnabled(box));
}

TEST_F(ModalLoopTest, ABoxWithoutAResponderFailsAtOnceWithItsText) {
    std::vector<std::string> failures;
    setFailureReporter([&](const std::string& text) { failures.push_back(text); });
    // The run comes back with the cancel answer instead of waiting, and the report carries the
    // box's text so that the failure can be traced to it.
    EXPECT_EQ(runBox(), cancelled);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Delete C:\\DOS\\X.TXT?"), std::string::npos);
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(ModalLoopTest, AResponderThatNeverAnswersFailsInsteadOfHanging) {
    std::vector<std::string> failures;
    setFailureReporter([&](const std::string& text) { failures.push_back(text); });
    // The responder is called but injects nothing, so no input is left that could end the box.
    setModalResponder([](const ModalBox&) {});
    EXPECT_EQ(runBox(), cancelled);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("not answered"), std::string::npos);
}

TEST_F(ModalLoopTest, TheHostsCloseWaitsUntilTheLastLoopHasEnded) {
    // Starting at -1 tells a responder that never ran from one that counted no close.
    int closesDuringBox = -1;
    setModalResponder([&](const ModalBox& shown) {
        display::injectCloseRequest();
        runUntilIdle(); // the request is taken while the box is open
        closesDuringBox = Recorder::count(frame, WM_CLOSE);
        clickWindow(shown.buttons.at(0).window);
    });
    Recorder::handlers()[frame] = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The default answer would destroy the frame, and the second request further down still
        // needs it.
        if (message == WM_CLOSE) return LRESULT{0}; // stays open: only count it
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    EXPECT_EQ(runBox(), 6);
    EXPECT_EQ(closesDuringBox, 0);
    // The request held back during the box is delivered by this drain, after runBox has returned.
    runUntilIdle();
    EXPECT_EQ(Recorder::count(frame, WM_CLOSE), 1);

    display::injectCloseRequest(); // without a box, at once
    runUntilIdle();
    EXPECT_EQ(Recorder::count(frame, WM_CLOSE), 2);
}

// No input comes once the host window is gone: the box ends unanswered, the frame hears that
// the session ends, and the quit message waits for the outer loop.
TEST_F(ModalLoopTest, TheHostWindowGoneEndsTheLoopAndTheSession) {
    setModalResponder([](const ModalBox&) { display::injectWindowGone(); });
    EXPECT_EQ(runBox(), cancelled);
    EXPECT_EQ(Recorder::count(frame, WM_ENDSESSION), 1);
    EXPECT_EQ(Recorder::count(box, WM_ENDSESSION), 0); // a popup is no frame
    EXPECT_EQ(Recorder::count(frame, WM_CLOSE), 0);
    MSG msg;
    // GetMessage returns FALSE only for the quit message, so the loop must have left that message
    // in the queue.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(ModalLoopTest, QuitEndsTheLoopAndStaysForTheOuterOne) {
    setModalResponder([](const ModalBox&) { PostQuitMessage(4); });
    EXPECT_EQ(runBox(), cancelled);
    MSG msg;
    // PeekMessage is used because it returns at once; GetMessage would wait if the loop had
    // swallowed the quit message.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(ModalLoopTest, LoopsNestAndARunningLoopCannotBeEnteredAgain) {
    // This loop has no box, so no responder is needed: the handler below ends it. Its cancel
    // answer is 0, which is what the attempt to enter it again returns.
    ModalLoop outer(std::nullopt, frame, false, 0);
    int innerAnswer = -1;
    int reentered = -1;
    Recorder::handlers()[list] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_USER) {
            EXPECT_EQ(modalLoopDepth(), 1);
            reentered = outer.run(); // already running: answers at once
            // The responder is set only now, for the inner box. That loop runs to its end inside
            // this message while the outer one is still running.
            setModalResponder([](const ModalBox& shown) { clickWindow(shown.buttons[0].window); });
            innerAnswer = runBox();
            outer.end(9);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    // The message is posted before the loop starts, because run does not return until the handler
    // has called end.
    PostMessage(list, WM_USER, 0, 0);
    EXPECT_EQ(outer.run(), 9);
    EXPECT_EQ(innerAnswer, 6);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(modalLoopDepth(), 0);
}

} // namespace

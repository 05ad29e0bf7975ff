// A host signal that asks the session to end reaches the program as the question Windows asks
// before it ends: every frame is asked from whichever loop takes messages, a modal one too.
#include "user/user_test_support.h"

#include <platform/dialog.h>

#include <csignal>

namespace {

class HostSignalTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(EndSessionOnHostSignal(SIGUSR1));
    }

    // A frame: a top-level window whose caption the host draws.
    static HWND makeFrame(LPCSTR title) {
        return CreateWindow("Recorder", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0, 0,
                            1, nullptr);
    }

    // The frame answers the question with this; everything else goes to DefWindowProc.
    static void answerQuestion(HWND frame, BOOL answer) {
        Recorder::handlers()[frame] = [answer](HWND self, UINT message, WPARAM wParam,
                                               LPARAM lParam) -> LRESULT {
            if (message == WM_QUERYENDSESSION) return answer;
            return DefWindowProc(self, message, wParam, lParam);
        };
    }

    static std::vector<WPARAM> endings(HWND frame) {
        std::vector<WPARAM> found;
        for (const LoggedMessage& logged : Recorder::of(frame, WM_ENDSESSION))
            found.push_back(logged.wParam);
        return found;
    }
};

TEST_F(HostSignalTest, WhenEveryFrameAgreesTheSessionEndsWithTheQuitMessage) {
    const HWND first = makeFrame("First");
    const HWND second = makeFrame("Second");
    std::raise(SIGUSR1);

    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "the quit message";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    for (HWND frame : {first, second}) {
        EXPECT_EQ(Recorder::count(frame, WM_QUERYENDSESSION), 1);
        EXPECT_EQ(endings(frame), std::vector<WPARAM>{TRUE});
    }
}

TEST_F(HostSignalTest, ARefusalKeepsTheSessionAndEachSignalIsAskedOnce) {
    const HWND refusing = makeFrame("Refusing");
    answerQuestion(refusing, FALSE);
    std::raise(SIGUSR1);

    runUntilIdle();
    EXPECT_EQ(Recorder::count(refusing, WM_QUERYENDSESSION), 1);
    EXPECT_EQ(endings(refusing), std::vector<WPARAM>{FALSE});
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit message";
    runUntilIdle();
    EXPECT_EQ(Recorder::count(refusing, WM_QUERYENDSESSION), 1);
}

// A signal that comes while a message box waits is asked before the box is answered; one that
// comes while the frames are being asked is answered by that question.
TEST_F(HostSignalTest, TheQuestionReachesTheFramesInsideAModalLoop) {
    const HWND frame = makeFrame("Frame");
    bool boxOpenWhenAsked = false;
    HWND shownBox = 0;
    Recorder::handlers()[frame] = [&](HWND self, UINT message, WPARAM wParam,
                                      LPARAM lParam) -> LRESULT {
        if (message != WM_QUERYENDSESSION) return DefWindowProc(self, message, wParam, lParam);
        boxOpenWhenAsked = IsWindow(shownBox) != FALSE;
        std::raise(SIGUSR1);
        return FALSE;
    };
    setModalResponder([&](const ModalBox& box) {
        shownBox = box.window;
        std::raise(SIGUSR1);
        clickWindow(box.buttons.at(0).window);
    });
    EXPECT_EQ(MessageBox(frame, "Go on?", "Frame", MB_OK), IDOK);
    EXPECT_TRUE(boxOpenWhenAsked);
    EXPECT_EQ(Recorder::count(frame, WM_QUERYENDSESSION), 1);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(frame, WM_QUERYENDSESSION), 1);
}

} // namespace

/*
 * Checks how messages wait and in which order they leave: sent messages run at once, posted ones
 * keep their order, and painting and quitting wait until the posted ones are gone. Tests post or
 * send to "Recorder" windows, then look either at the MSG they fetched or at the log that Recorder
 * keeps. The log is shared state, so the test that compares the order of entries clears it after
 * its window is made.
 */
#include "user/user_test_support.h"

namespace {

using QueueTest = WindowTest;

// Keeps the log's order. WM_PAINT lies below WM_USER, so it needs its own condition to get past
// the filter that drops system messages.
std::vector<UINT> userMessages(HWND hwnd) {
    std::vector<UINT> found;
    for (const LoggedMessage& logged : Recorder::log()) {
        if (logged.hwnd == hwnd && (logged.message >= WM_USER || logged.message == WM_PAINT)) {
            found.push_back(logged.message);
        }
    }
    return found;
}

TEST_F(QueueTest, SentMessagesRunAtOncePostedOnesInOrderAndPaintingLast) {
    const HWND hwnd = makeWindow(0, {0, 0, 50, 50}); // shown, so it waits to be painted
    // Drops what creating the window logged, so the comparisons below start from nothing.
    Recorder::log().clear();
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(userMessages(hwnd), (std::vector<UINT>{WM_USER + 3}));

    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // GetMessage has already taken the message off the queue, so without this call WM_USER + 1
    // would be missing from the log.
    DispatchMessage(&msg);
    // A message posted while others wait goes behind them, still before painting.
    PostMessage(hwnd, WM_USER + 4, 0, 0);
    runUntilIdle();
    EXPECT_EQ(userMessages(hwnd),
              (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2, WM_USER + 4, WM_PAINT}));
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)); // painting validated it
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessageAndFiltersApply) {
    const HWND first = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
    const HWND second = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
    PostMessage(first, WM_USER + 1, 1, 2);
    PostMessage(second, WM_USER + 2, 3, 4);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // The window filter passes over the older message for first, which stays queued.
    ASSERT_TRUE(PeekMessage(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    EXPECT_EQ(msg.lParam, 4);
    // WM_USER + 2 is gone and WM_USER + 1 lies below the range, so nothing fits. The next call
    // shows that the upper bound counts as inside.
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 2, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitEndsGetMessageWithItsCodeAfterThePostedMessages) {
    const HWND hwnd = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
    // The quit is asked for before the post, yet GetMessage hands out WM_USER first.
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(QueueTest, MessagesForAStaleOrDestroyedWindowGoNowhere) {
    const HWND hwnd = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
    PostMessage(hwnd, WM_USER, 0, 0);
    DestroyWindow(hwnd);
    MSG msg;
    // The message was queued while the window lived; destroying the window took it off the queue.
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    // A message of the thread has no window.
    EXPECT_TRUE(PostMessage(0, WM_USER + 5, 0, 0));
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, 0);
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(QueueTest, GetMessageWithNothingLeftAsksTheIdleHandler) {
    const HWND hwnd = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 1, nullptr);
    int idleCalls = 0;
    // Called when the queue is empty. The first call posts a message, which the loop receives; the
    // second quits, which ends the loop: one message, two calls.
    setIdleHandler([&] {
        if (++idleCalls == 1)
            PostMessage(hwnd, WM_USER, 0, 0);
        else
            PostQuitMessage(0);
        return true;
    });
    MSG msg;
    int received = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        ++received;
        DispatchMessage(&msg);
    }
    EXPECT_EQ(received, 1);
    EXPECT_EQ(idleCalls, 2);
}

TEST_F(QueueTest, WaitingForeverFailsTheTestInsteadOfHanging) {
    std::vector<std::string> failures;
    // Collects the failure text, so that the report can be examined.
    setFailureReporter([&](const std::string& text) { failures.push_back(text); });
    MSG msg;
    // Nothing is queued and no idle handler is set here, so the wait could not end; the false
    // answer would also end a message loop.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("GetMessage would wait"), std::string::npos);
}

} // namespace

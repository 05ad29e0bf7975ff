/*
 * Checks how focus, activation and capture move when windows are focused, hidden, destroyed or
 * disabled, and what happens to input for a disabled window. The tests call the window functions
 * directly, then compare the resulting state with the messages Recorder logged for each window.
 * Some clear the log after their setup, so that only the step under test is counted.
 */
#include "user/user_test_support.h"

namespace {

using FocusTest = WindowTest;

TEST_F(FocusTest, SetFocusTellsTheOldAndTheNewWindow) {
    const HWND parent = makeWindow(0, {0, 0, 200, 200});
    const HWND first = makeWindow(0, {0, 0, 50, 50}, parent);
    const HWND second = makeWindow(0, {60, 0, 110, 50}, parent);
    SetFocus(first);
    // Drops the messages from focusing the first window, so the log's first entry below belongs to
    // the change being tested.
    Recorder::log().clear();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    const std::vector<LoggedMessage> killed = Recorder::of(first, WM_KILLFOCUS);
    ASSERT_EQ(killed.size(), 1u);
    // Each message names the other side in wParam: the loser learns who gets the focus, the gainer
    // who had it.
    EXPECT_EQ(killed[0].wParam, second);
    const std::vector<LoggedMessage> set = Recorder::of(second, WM_SETFOCUS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].wParam, first);
    // The kill comes first.
    EXPECT_EQ(Recorder::log().front().message, WM_KILLFOCUS);

    EXPECT_EQ(SetFocus(second), second); // no change, no messages
    EXPECT_EQ(Recorder::count(second, WM_SETFOCUS), 1);
    // No window has this handle, so the call returns 0 and must leave the focus where it was.
    EXPECT_EQ(SetFocus(0x7777), 0);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(FocusTest, FocusInAnotherTopLevelWindowActivatesIt) {
    const HWND frame = makeWindow(0, {0, 0, 200, 200});
    const HWND popup = makeWindow(0, {300, 0, 400, 100});
    const HWND field = makeWindow(0, {0, 0, 50, 50}, popup);
    SetActiveWindow(frame);
    EXPECT_EQ(GetFocus(), frame); // DefWindowProc gives the activated window the keys
    Recorder::log().clear();
    // Only the child is focused; the activation of its top-level popup has to follow from that.
    SetFocus(field);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(Recorder::of(frame, WM_ACTIVATE).at(0).wParam, WA_INACTIVE);
    EXPECT_EQ(Recorder::of(frame, WM_NCACTIVATE).at(0).wParam, FALSE);
    EXPECT_EQ(Recorder::of(popup, WM_ACTIVATE).at(0).wParam, WA_ACTIVE);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(Recorder::count(frame, WM_KILLFOCUS), 1);
}

TEST_F(FocusTest, ADestroyedOrHiddenFocusWindowHandsTheFocusToItsParent) {
    const HWND parent = makeWindow(0, {0, 0, 200, 200});
    const HWND child = makeWindow(0, {0, 0, 50, 50}, parent);
    const HWND other = makeWindow(0, {60, 0, 110, 50}, parent);
    SetFocus(child);
    DestroyWindow(child);
    EXPECT_EQ(GetFocus(), parent);
    // The first child is gone, so a sibling tests the second route, hiding.
    SetFocus(other);
    ShowWindow(other, SW_HIDE);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(FocusTest, ClosingTheActiveWindowActivatesItsOwner) {
    const HWND frame = makeWindow(0, {0, 0, 200, 200});
    // For a WS_POPUP window the parent argument sets the owner. Showing it on creation is enough
    // to activate it.
    const HWND box =
        CreateWindow("Recorder", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, frame, 0, 1, nullptr);
    EXPECT_EQ(GetActiveWindow(), box);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(FocusTest, DisablingTellsTheWindowAndTakesItsFocusAndCapture) {
    const HWND parent = makeWindow(0, {0, 0, 200, 200});
    const HWND child = makeWindow(0, {0, 0, 50, 50}, parent);
    SetFocus(child);
    SetCapture(child);
    // EnableWindow returns whether the window was disabled before the call, not whether it
    // succeeded. Hence false here and true for both later calls.
    EXPECT_FALSE(EnableWindow(parent, FALSE)); // it was enabled
    EXPECT_FALSE(IsWindowEnabled(parent));
    EXPECT_TRUE(IsWindowEnabled(child)); // its own flag is untouched
    EXPECT_EQ(Recorder::of(parent, WM_ENABLE).at(0).wParam, FALSE);
    // The child held both focus and capture, and loses them although only its parent was disabled.
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_TRUE(EnableWindow(parent, FALSE)); // already disabled: no second message
    EXPECT_EQ(Recorder::count(parent, WM_ENABLE), 1);
    EXPECT_TRUE(EnableWindow(parent, TRUE));
    EXPECT_EQ(Recorder::of(parent, WM_ENABLE).back().wParam, TRUE);
}

TEST_F(FocusTest, InputToADisabledWindowIsDroppedAndAClickBeeps) {
    const HWND parent = makeWindow(0, {0, 0, 200, 200});
    const HWND child = makeWindow(0, {0, 0, 100, 100}, parent);
    SetFocus(child);
    EnableWindow(parent, FALSE);
    // Disabling the parent took the focus away, so it is set again to give the key press a target.
    SetFocus(child); // even with the focus, its keys are dropped
    clickMouse(50, 50);
    pressKey('A');
    runUntilIdle();
    EXPECT_EQ(Recorder::count(child, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder::count(parent, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder::count(child, WM_KEYDOWN), 0);
    // Only the mouse press beeps; the dropped key is silent.
    EXPECT_EQ(beepCount(), 1);
}

} // namespace

/*
 * Follows windows from creation to destruction: the messages each step sends, the words, text and
 * relations a window holds, and what is left when it is gone. Most windows belong to the
 * "Recorder" class, whose log gives the order of events and whose fallback lets a test look inside
 * a message. The log also holds creation messages and those of other windows, so tests filter it
 * by handle or message, or clear it first.
 */
#include "user/user_test_support.h"

#include "user/windows/window_lifecycle.h"
#include "user/windows/window_tree.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using LifecycleTest = WindowTest;

TEST_F(LifecycleTest, CreationSendsNcCreateCreateSizeAndMoveWithTheCreationRecord) {
    int creationData = 42;
    const HWND parent = makeWindow(WS_BORDER, {10, 10, 210, 160});
    CREATESTRUCT seen{};
    int dataSeen = 0;
    Recorder::fallback() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CREATE) {
            // The record is copied while the message is being handled, since the pointer in lParam
            // is good for that time alone. The creation data is read through it at the same
            // moment.
            seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
            dataSeen = *static_cast<int*>(seen.lpCreateParams);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    const HWND hwnd = CreateWindow("Recorder", "Child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent,
                                   static_cast<HMENU>(2000), 1, &creationData);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(dataSeen, 42);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.hMenu, 2000);
    EXPECT_EQ(seen.x, 5);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_EQ(static_cast<DWORD>(seen.style), WS_CHILD | WS_VISIBLE);

    // The parent's messages are in the same log, so only those of the new window are collected.
    std::vector<UINT> order;
    for (const LoggedMessage& logged : Recorder::log()) {
        if (logged.hwnd == hwnd) order.push_back(logged.message);
    }
    const std::vector<UINT> expected{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    // std::equal reads as many elements from order as expected has, so the length must be checked
    // first. Only the beginning is compared; a visible window may receive more afterwards.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), order.begin()));
    // The child has no border, so its client area is the full 50 by 40.
    EXPECT_EQ(Recorder::of(hwnd, WM_SIZE)[0].lParam, point(50, 40));
    EXPECT_EQ(GetWindowWord(hwnd, GWW_ID), 2000);
    EXPECT_EQ(GetParent(hwnd), parent);
    char title[16];
    EXPECT_EQ(GetWindowText(hwnd, title, sizeof title), 5);
    EXPECT_STREQ(title, "Child");
}

// A procedure that refuses to be created.
LRESULT refusingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answering -1 here makes CreateWindow give up the window and return 0.
    if (message == WM_CREATE) return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(LifecycleTest, CreateAnsweringMinusOneDestroysTheWindow) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = refusingProcedure;
    windowClass.lpszClassName = "Refusing";
    ASSERT_TRUE(RegisterClass(&windowClass));
    EXPECT_EQ(CreateWindow("Refusing", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
}

TEST_F(LifecycleTest, DefaultPlacesGiveChildrenZeroAndTheFrameTheScreen) {
    const HWND frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    RECT rect;
    GetWindowRect(frame, &rect);
    EXPECT_EQ(rect.right - rect.left, screenWidth);
    EXPECT_EQ(rect.bottom - rect.top, screenHeight);
    const HWND child = CreateWindow("Recorder", "", WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, frame, 0, 1, nullptr);
    GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates, so the frame's client corner has to be
    // converted before the child's left edge can be compared with it.
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    EXPECT_EQ(rect.left, origin.x);
    EXPECT_EQ(rect.right - rect.left, 0);

    // A popup given default sizes gets a real width that stays on the screen, unlike the child
    // above, which gets 0.
    const HWND popup = CreateWindow("Recorder", "", WS_POPUP | WS_CAPTION, CW_USEDEFAULT, 0,
                                    CW_USEDEFAULT, 0, frame, 0, 1, nullptr);
    GetWindowRect(popup, &rect);
    EXPECT_GT(rect.right - rect.left, 0);
    EXPECT_LE(rect.right, screenWidth);
}

TEST_F(LifecycleTest, DestroyingGoesChildrenFirstAndFreesEveryHandle) {
    const HWND parent = makeWindow(0, {0, 0, 100, 100});
    const HWND child = makeWindow(0, {0, 0, 50, 50}, parent);
    const HWND grandchild = makeWindow(0, {0, 0, 20, 20}, child);
    // With WS_POPUP the parent argument becomes the owner, so this window is no child of parent
    // and yet goes down with it.
    const HWND owned = CreateWindow("Recorder", "", WS_POPUP, 0, 0, 10, 10, parent, 0, 1, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    Recorder::log().clear();
    EXPECT_TRUE(DestroyWindow(parent));

    std::vector<HWND> destroyed;
    for (const LoggedMessage& logged : Recorder::log()) {
        if (logged.message == WM_DESTROY) destroyed.push_back(logged.hwnd);
    }
    // The owned popup goes first, then the children from the deepest up, and the window itself
    // last.
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, grandchild, child, parent}));
    EXPECT_EQ(Recorder::count(grandchild, WM_NCDESTROY), 1);
    for (HWND hwnd : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(hwnd));
    // The handle is stale by now, so a second destruction is refused.
    EXPECT_FALSE(DestroyWindow(parent));
}

// Shared by the listener and the test below, which clears it just before the destruction it wants
// to observe.
std::vector<HWND> destroyedHeard;
void hearDestroyed(HWND hwnd) {
    destroyedHeard.push_back(hwnd);
}

TEST_F(LifecycleTest, AnOwnedChildGoesWithItsOwnerAndListenersHearOfEveryWindow) {
    // A static is initialised once, so running the test again in the same process does not add the
    // listener twice. The comma expression turns the call into a value that can initialise it.
    static const bool listening = (addDestroyListener(hearDestroyed), true);
    EXPECT_TRUE(listening);
    const HWND client = makeWindow(0, {0, 0, 300, 300});
    const HWND icon = makeWindow(0, {0, 0, 32, 32}, client);
    const HWND title = makeWindow(0, {0, 32, 60, 48}, client); // a sibling, owned by the icon
    // Creating it under client made it a child there, so the owner is set separately. GetParent
    // still answers client afterwards.
    setOwner(*findWindow(title), icon);
    EXPECT_EQ(GetWindow(title, GW_OWNER), icon);
    EXPECT_EQ(GetParent(title), client);
    destroyedHeard.clear();
    DestroyWindow(icon);
    EXPECT_FALSE(IsWindow(title));
    EXPECT_EQ(destroyedHeard, (std::vector<HWND>{title, icon}));
}

TEST_F(LifecycleTest, FreedHandlesAreNotGivenOutAgainSoon) {
    std::set<HWND> seen;
    for (int i = 0; i < 200; ++i) {
        const HWND hwnd = makeWindow(0, {0, 0, 5, 5});
        // insert reports false in second when the handle is already in the set, so a reused handle
        // fails here even though its window is long destroyed.
        EXPECT_TRUE(seen.insert(hwnd).second);
        DestroyWindow(hwnd);
    }
}

TEST_F(LifecycleTest, WindowWordsAndLongsAreReadByByteIndex) {
    const HWND hwnd = makeWindow(0, {0, 0, 10, 10}); // 16 extra bytes
    EXPECT_EQ(SetWindowWord(hwnd, 0, 0x1111), 0);
    SetWindowWord(hwnd, 2, 0x2222);
    // The word at the lower index is the low half of the long: 0x1111 at 0 and 0x2222 at 2 read as
    // 0x22221111.
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0x22221111);
    EXPECT_EQ(SetWindowLong(hwnd, 8, static_cast<LONG>(0xCAFEBABE)), 0);
    EXPECT_EQ(GetWindowWord(hwnd, 8), 0xBABE);
    EXPECT_EQ(GetWindowWord(hwnd, 10), 0xCAFE);
    // Bytes 8 to 11 hold BE BA FE CA and byte 12 is still 0, so bytes 9 to 12 read as 0x00CAFEBA.
    EXPECT_EQ(GetWindowLong(hwnd, 9), 0x00CAFEBA); // unaligned: bytes 9 to 12
    // Past the end nothing is read or written.
    EXPECT_EQ(SetWindowLong(hwnd, 14, 7), 0);
    EXPECT_EQ(GetWindowLong(hwnd, 14), 0);
    EXPECT_EQ(GetWindowWord(hwnd, 14), 0);
    EXPECT_EQ(GetWindowWord(hwnd, -100), 0);
    EXPECT_EQ(GetWindowWord(0x7777, 0), 0);
    // Created with style 0 and no parent, the window still carries WS_POPUP.
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
}

// A subclass that answers one message itself and hands the rest to the saved procedure.
FARPROC savedProcedure = 0;
LRESULT subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) return 99;
    // The added 1 marks the messages that came this way: a wParam of 5 reaches the recorder as 6.
    return CallWindowProc(savedProcedure, hwnd, message, wParam + 1, lParam);
}

TEST_F(LifecycleTest, SubclassingThroughAProcedureInstanceRoutesEveryMessage) {
    const HWND hwnd = makeWindow(0, {0, 0, 10, 10});
    // The window keeps its procedure as a LONG, so the function is first turned into an instance
    // value that fits there.
    const FARPROC subclass = MakeProcInstance(subclassProcedure, 1);
    savedProcedure = static_cast<FARPROC>(GetWindowLong(hwnd, GWL_WNDPROC));
    // The answer is the procedure that was replaced, the same value that was saved above.
    EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, static_cast<LONG>(subclass)),
              static_cast<LONG>(savedProcedure));
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), static_cast<LONG>(subclass));

    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(Recorder::count(hwnd, WM_USER + 1), 0); // the original never saw it
    SendMessage(hwnd, WM_USER + 2, 5, 0);
    const std::vector<LoggedMessage> passedOn = Recorder::of(hwnd, WM_USER + 2);
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].wParam, 6); // through the subclass first

    // Posted messages take the same road.
    PostMessage(hwnd, WM_USER + 2, 10, 0);
    runUntilIdle();
    EXPECT_EQ(Recorder::of(hwnd, WM_USER + 2).back().wParam, 11);

    EXPECT_EQ(CallWindowProc(0x7FFFFFFF, hwnd, WM_USER + 2, 0, 0), 0); // a stale instance
    FreeProcInstance(subclass);
}

TEST_F(LifecycleTest, TextGoesThroughMessagesAndIsCutToTheBuffer) {
    const HWND hwnd = makeWindow(0, {0, 0, 10, 10}, 0, "C:\\DOS\\*.*");
    // The backslashes are doubled in the source only; the text has 10 characters. A buffer of 6
    // then takes 5 of them and the terminator.
    EXPECT_EQ(GetWindowTextLength(hwnd), 10);
    char buffer[6];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "C:\\DO");
    EXPECT_TRUE(SetWindowText(hwnd, "Trash"));
    EXPECT_EQ(GetWindowTextLength(hwnd), 5);
    // The title given at creation did not arrive as WM_SETTEXT; the one message is from
    // SetWindowText.
    EXPECT_EQ(Recorder::count(hwnd, WM_SETTEXT), 1);
    EXPECT_EQ(GetWindowTextLength(0x7777), 0);
}

TEST_F(LifecycleTest, TheFramesTitleBecomesTheHostWindowsTitle) {
    const HWND frame =
        CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 1, nullptr);
    EXPECT_STREQ(display::hostTitle(), "Tralo");
    // The host title follows later changes too, not just the title at creation.
    SetWindowText(frame, "Tralo - C:\\");
    EXPECT_STREQ(display::hostTitle(), "Tralo - C:\\");
}

TEST_F(LifecycleTest, RelationsWalkChildrenInZOrderAndOwners) {
    const HWND parent = makeWindow(0, {0, 0, 100, 100});
    const HWND first = makeWindow(0, {0, 0, 10, 10}, parent);
    const HWND second = makeWindow(0, {0, 0, 10, 10}, parent);
    const HWND third = makeWindow(0, {0, 0, 10, 10}, parent);
    // Each new window goes in front.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), third);
    // GW_HWNDNEXT walks from the front to the back, here third, second, first, and GW_HWNDPREV
    // walks the other way. Past the end the answer is 0.
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDLAST), first);
    EXPECT_TRUE(IsChild(parent, first));
    EXPECT_FALSE(IsChild(first, parent));
    EXPECT_EQ(GetParent(parent), 0);
    // A top-level window has no parent according to GetParent, yet it is found as a child of the
    // desktop.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), parent);

    EXPECT_TRUE(BringWindowToTop(first));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    // The others keep their order behind it: first, third, second.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
}

} // namespace

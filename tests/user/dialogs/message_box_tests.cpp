/*
 * Runs MessageBox and checks its answer, layout and effect on other windows. Each test that opens
 * a box first sets a responder with setModalResponder; MessageBox runs it while the box is open,
 * and the keys or clicks it sends make the call return. What the responder learns, such as button
 * texts or rectangles, goes into captured variables and is checked after the call. Recorder's log
 * and handlers show which messages reached the windows behind the box.
 */
#include "user/user_test_support.h"

#include "display/backend.h"

#include <platform/dialog.h>
#include <platform/menu.h>

#include <functional>

namespace {

// Gives each test a top-level frame and a child list that holds the focus, so a test can see
// whether input leaks to the owner and where the focus ends up afterwards.
class MessageBoxTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                             0, 1, nullptr);
        // The list spans 10 to 120 across and 10 to 200 down, so the mouse tests aim at points
        // such as (50, 50) to hit it.
        list = makeWindow(0, {10, 10, 120, 200}, frame);
        SetFocus(list);
    }

    // The box the responder saw last.
    ModalBox seen;
    HWND frame = 0;
    HWND list = 0;
};

// Keeps the order of the buttons and the ampersands in their labels, so one vector comparison
// checks texts, order and mnemonics together.
std::vector<std::string> textsOf(const ModalBox& box) {
    std::vector<std::string> texts;
    for (const ModalButton& button : box.buttons)
        texts.push_back(button.text);
    return texts;
}

// The keys are pressed in order within one open box. A key expected to do nothing must be followed
// by one that answers, or the box would have no reason to close.
struct KeyCase {
    UINT style;
    std::vector<int> keys;
    int answer;
};

class MessageBoxKeyTest : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeyTest, AnswersTheKeys) {
    // GetParam is a static member, so the lambda can call it without capturing the fixture.
    setModalResponder([](const ModalBox&) {
        for (int key : GetParam().keys)
            pressKey(key);
    });
    EXPECT_EQ(MessageBox(frame, "Delete C:\\DOS\\X.TXT?", "Tralo", GetParam().style),
              GetParam().answer);
}

// The answer shows which button had the focus. With MB_YESNO, Tab moves from Yes to No, so Return
// gives IDNO; with MB_YESNOCANCEL and MB_DEFBUTTON3, Return presses the third button and gives
// IDCANCEL.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxKeyTest,
    ::testing::Values(
        KeyCase{MB_OK, {VK_RETURN}, IDOK}, KeyCase{MB_OK, {VK_ESCAPE}, IDOK},
        KeyCase{MB_OKCANCEL, {VK_RETURN}, IDOK}, KeyCase{MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        KeyCase{MB_YESNO, {'Y'}, IDYES}, KeyCase{MB_YESNO, {'N'}, IDNO},
        KeyCase{MB_YESNO, {VK_RETURN}, IDYES},
        // No Cancel button: Escape does nothing.
        KeyCase{MB_YESNO, {VK_ESCAPE, 'N'}, IDNO}, KeyCase{MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
        KeyCase{MB_YESNOCANCEL, {'Y'}, IDYES}, KeyCase{MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        KeyCase{MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        KeyCase{MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
        KeyCase{MB_RETRYCANCEL, {'R'}, IDRETRY}, KeyCase{MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
        KeyCase{MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL},
        KeyCase{MB_ABORTRETRYIGNORE, {'I'}, IDIGNORE}, KeyCase{MB_ABORTRETRYIGNORE, {'A'}, IDABORT},
        // Letters of no button are nothing.
        KeyCase{MB_OKCANCEL, {'Y', 'N', VK_ESCAPE}, IDCANCEL}));

// The two vectors run in parallel: texts[i] and ids[i] describe the same button, from left to
// right. The test loops over ids, so a button without an id would never be clicked.
struct ButtonsCase {
    UINT style;
    std::vector<std::string> texts;
    std::vector<int> ids;
};

class MessageBoxButtonsTest : public MessageBoxTest,
                              public ::testing::WithParamInterface<ButtonsCase> {};

// The responder reads the buttons and clicks each in turn; the box answers its id.
TEST_P(MessageBoxButtonsTest, ShowsItsButtonsAndAnswersTheOneClicked) {
    const ButtonsCase& buttons = GetParam();
    // A click closes the box, so each button needs a box of its own. For MB_YESNO the loop opens
    // two, answering IDYES and then IDNO.
    for (std::size_t i = 0; i < buttons.ids.size(); ++i) {
        // Capturing i by reference works because MessageBox runs the responder before this pass of
        // the loop ends.
        setModalResponder([&](const ModalBox& box) {
            seen = box;
            clickWindow(box.buttons.at(i).window);
        });
        EXPECT_EQ(MessageBox(frame, "Replace C:\\X.TXT?", "Tralo", buttons.style), buttons.ids[i]);
        EXPECT_EQ(textsOf(seen), buttons.texts);
        // The id listed for the button must match the one MessageBox returned, so both routes to
        // the id are checked.
        EXPECT_EQ(seen.buttons.at(i).id, buttons.ids[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxButtonsTest,
    ::testing::Values(
        ButtonsCase{MB_OK, {"OK"}, {IDOK}},
        ButtonsCase{MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
        ButtonsCase{MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}},
        ButtonsCase{MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
        ButtonsCase{MB_RETRYCANCEL, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
        ButtonsCase{
            MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}}));

TEST_F(MessageBoxTest, TheResponderReadsTextAndCaptionAndTheBoxBeepsAsItOpens) {
    setModalResponder([&](const ModalBox& box) {
        seen = box;
        pressKey(VK_RETURN);
    });
    MessageBox(frame, "Unable to lock memory", "Tralo", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(seen.kind, ModalKind::MessageBox);
    EXPECT_EQ(seen.name, "Unable to lock memory");
    EXPECT_EQ(seen.caption, "Tralo");
    EXPECT_EQ(beepCount(), 1);

    // The responder from the first call is still set. Return now presses Retry, seen is
    // overwritten, and the beep count goes on from 1 to 2.
    MessageBox(frame, "You may only enter valid filename characters.", nullptr,
               MB_RETRYCANCEL | MB_ICONASTERISK);
    EXPECT_EQ(seen.caption, "Error"); // the system's own caption
    // The array starts uninitialised, so the empty string below must be written by GetWindowText
    // itself, even for a destroyed window.
    char caption[16];
    GetWindowText(seen.window, caption, sizeof caption); // gone with the box
    EXPECT_STREQ(caption, "");
    EXPECT_EQ(beepCount(), 2);
}

// Close on the system menu is grayed where nothing would answer it.
TEST_F(MessageBoxTest, CloseOnTheSystemMenuAnswersLikeEscape) {
    for (const auto& [style, closeGrayed] :
         {std::pair{MB_YESNO, true}, std::pair{MB_YESNOCANCEL, false}, std::pair{MB_OK, false}}) {
        UINT closeState = 0;
        setModalResponder([&](const ModalBox& box) {
            // The state has to be read here, while the box and its system menu still exist.
            closeState = GetMenuState(GetSystemMenu(box.window, FALSE), SC_CLOSE, MF_BYCOMMAND);
            // Alt+Space opens the system menu and C picks Close. With MB_YESNOCANCEL that must
            // answer IDCANCEL; if Close did nothing, the later N would give IDNO and the test
            // would fail. With MB_YESNO, Close is grayed, so N is what answers.
            keyDown(VK_MENU);
            pressKey(VK_SPACE);
            keyUp(VK_MENU);
            pressKey('C');
            pressKey(VK_ESCAPE); // out of the menu, where Close is grayed
            pressKey('N');
        });
        const int answer = MessageBox(frame, "Delete?", nullptr, style);
        EXPECT_EQ((closeState & MF_GRAYED) != 0, closeGrayed) << style;
        EXPECT_EQ(answer, closeGrayed ? IDNO : style == MB_OK ? IDOK : IDCANCEL) << style;
    }
}

TEST_F(MessageBoxTest, InputForTheOwnerIsDroppedWhileTheBoxIsOpen) {
    bool frameEnabled = true;
    setModalResponder([&](const ModalBox& box) {
        frameEnabled = IsWindowEnabled(frame) != FALSE;
        clickMouse(50, 50); // on the list beside the box
        doubleClickMouse(50, 60);
        clickWindow(box.buttons.at(0).window);
    });
    // The owner passed is the child list, yet it is the top-level frame that must be disabled
    // while the box is open.
    EXPECT_EQ(MessageBox(list, "Replace C:\\X.TXT?", "Tralo", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_FALSE(frameEnabled);
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONUP), 0);
    // The click is one press and the double click two, which makes the three beeps beside the
    // box's own.
    EXPECT_EQ(beepCount(), 1 + 3); // the box's own beep, and one per press on the owner
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetFocus(), list);
}

TEST_F(MessageBoxTest, TheHostsCloseReachesTheFrameOnlyAfterTheBox) {
    HWND openBox = 0;
    int closesWhileOpen = 0;
    // WM_CLOSE is swallowed here because DefWindowProc would destroy the frame. IsWindow adds 1
    // only if the box still exists when the message arrives.
    Recorder::handlers()[frame] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_CLOSE) return DefWindowProc(hwnd, message, wParam, lParam);
        closesWhileOpen += IsWindow(openBox);
        return LRESULT{0};
    };
    setModalResponder([&](const ModalBox& box) {
        openBox = box.window;
        display::injectCloseRequest();
        pressKey('N');
    });
    EXPECT_EQ(MessageBox(frame, "Replace C:\\X.TXT?", "Tralo", MB_YESNOCANCEL), IDNO);
    // The close request was injected while the box was open. Running the queue dry now must
    // deliver it exactly once: held back, but not lost.
    runUntilIdle();
    EXPECT_EQ(closesWhileOpen, 0);
    EXPECT_EQ(Recorder::count(frame, WM_CLOSE), 1);
}

TEST_F(MessageBoxTest, SystemModalKeepsEveryOtherTopLevelWindowFromTheUser) {
    // A top-level window that does not own the box. The click at (550, 450) lands inside it.
    const HWND other = makeWindow(0, {500, 400, 600, 470});
    for (const UINT modality : {MB_APPLMODAL, MB_SYSTEMMODAL}) {
        bool otherEnabled = true;
        setModalResponder([&](const ModalBox& box) {
            otherEnabled = IsWindowEnabled(other) != FALSE;
            clickMouse(550, 450);
            clickWindow(box.buttons.at(0).window);
        });
        MessageBox(frame, "Out of memory", nullptr, MB_OK | MB_ICONHAND | modality);
        EXPECT_EQ(otherEnabled, modality != MB_SYSTEMMODAL);
        // An application-modal box leaves the other window enabled, so it gets the press; a
        // system-modal one disables it until the box closes.
        EXPECT_EQ(Recorder::count(other, WM_LBUTTONDOWN), modality == MB_SYSTEMMODAL ? 0 : 1);
        EXPECT_TRUE(IsWindowEnabled(other));
        // Without this the press logged in the first pass would still be counted in the second,
        // which expects none.
        Recorder::log().clear();
    }
}

// A drop asks its question from the list's button release while the list holds the capture;
// the responder answers inside that box's loop.
TEST_F(MessageBoxTest, ABoxOpenedDuringADragIsAnsweredInsideItsLoop) {
    int answer = 0;
    Recorder::handlers()[list] = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN) SetCapture(hwnd);
        // The capture check limits the question to a release that ends a drag. The box therefore
        // opens while the list still holds the capture, and its loop must get the Y key
        // regardless.
        if (message == WM_LBUTTONUP && GetCapture() == hwnd) {
            answer =
                MessageBox(frame, "Replace C:\\X.TXT?", "Tralo", MB_YESNOCANCEL | MB_ICONQUESTION);
            ReleaseCapture();
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    setModalResponder([](const ModalBox&) { pressKey('Y'); });
    pressMouse(50, 50);
    // This point is outside the list, so only the capture brings the release back to it.
    moveMouse(300, 300);
    releaseMouse(300, 300);
    runUntilIdle();
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(GetCapture(), 0);
}

// A client rectangle starts at (0, 0), so right and bottom are the width and height.
RECT clientOf(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

TEST_F(MessageBoxTest, LongTextIsBrokenIntoLinesThatFitTheScreen) {
    const int lineHeight = HIWORD(GetDialogBaseUnits());
    RECT oneLine{};
    RECT threeLines{};
    RECT longText{};
    for (auto [text, size] :
         {std::pair{"Delete?", &oneLine}, std::pair{"One\nTwo\r\nThree", &threeLines},
          std::pair{"This directory holds files that are not yours and every one "
                    "of them will be deleted from the disk for ever.",
                    &longText}}) {
        // The init capture copies the pointer under its own name, since a structured binding
        // cannot be captured directly before C++20.
        setModalResponder([size = size](const ModalBox& box) {
            *size = clientOf(box.window);
            pressKey(VK_RETURN);
        });
        MessageBox(frame, text, "Tralo", MB_OK);
    }
    // Both "\n" and "\r\n" must count as one break: three lines are two line heights taller than
    // one.
    EXPECT_EQ(threeLines.bottom - oneLine.bottom, 2 * lineHeight);
    EXPECT_GE(longText.bottom - oneLine.bottom, lineHeight); // broken at least once
    EXPECT_LT(longText.right, screenWidth);
}

// The screen keeps red in the high byte of the three, while a COLORREF keeps it in the low byte.
// Pixel 0xFF0000 becomes 0x0000FF, ready to compare with GetSysColor.
COLORREF screenAt(int x, int y) {
    const std::uint32_t pixel = display::screen().row(y)[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Pixels of the area (screen coordinates) that are not the window colour.
int markedPixels(const RECT& area) {
    // The right and bottom edges are excluded, as in any RECT, so an empty area counts 0.
    int marked = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            marked += screenAt(x, y) != GetSysColor(COLOR_WINDOW);
    }
    return marked;
}

RECT screenRectOf(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

TEST_F(MessageBoxTest, AQuestionShowsItsIconLeftOfTheTextAndItsButtonsCentredBelow) {
    RECT client{};
    std::vector<RECT> buttons;
    int iconColumnMarks = 0;
    setModalResponder([&](const ModalBox& box) {
        // The box must be painted before its pixels are read.
        runUntilIdle(); // painted
        const std::string path = std::string(::testing::TempDir()) + "tralo-question-box.png";
        EXPECT_TRUE(display::writeScreenPng(path.c_str()));
        GetClientRect(box.window, &client);
        // Moves the client rectangle to screen coordinates, which the button rectangles and
        // markedPixels also use.
        POINT origin{0, 0};
        ClientToScreen(box.window, &origin);
        OffsetRect(&client, origin.x, origin.y);
        for (const ModalButton& button : box.buttons)
            buttons.push_back(screenRectOf(button.window));
        // The icon's column: the first 44 pixels, above the buttons.
        iconColumnMarks = markedPixels({client.left, client.top, client.left + 44, buttons[0].top});
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBox(frame,
                         "Replace C:\\TRALO\\README.TXT with the file of the same name that is "
                         "being moved here from A:\\?",
                         "Tralo", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDCANCEL);
    // An assertion that stops the test, because the lines below index up to buttons[2].
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_GT(iconColumnMarks, 50);
    // Equal margins make the two sums equal: a client from 100 to 400 with buttons from 150 to 350
    // gives 500 for both. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(buttons[0].left + buttons[2].right, client.left + client.right, 1);
    EXPECT_EQ(buttons[0].top, buttons[2].top);
    EXPECT_LT(buttons[0].right, buttons[1].left);
}

// No responder is set because no box may open. Zero is no button's id, so a caller can tell this
// failure from an answer.
TEST_F(MessageBoxTest, AStaleOwnerAnswersZeroWithoutABox) {
    const HWND gone = makeWindow(0, {0, 0, 10, 10});
    DestroyWindow(gone);
    EXPECT_EQ(MessageBox(gone, "Delete?", nullptr, MB_YESNO), 0);
    EXPECT_EQ(beepCount(), 0);
}

} // namespace

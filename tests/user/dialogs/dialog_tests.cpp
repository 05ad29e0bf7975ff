/*
 * Runs dialogs from templates, both built here and named resources, and checks focus, keys,
 * results, layout and the state of the owner window. A modal call blocks, so each test first
 * installs a responder, which acts as the user while the dialog is up, and puts callbacks into the
 * shared script() that testDialogProc calls and records into. The responder's input leads to a
 * command, the command to EndDialog, and its value comes back from run. Anything read from a
 * dialog's controls must be taken inside those callbacks, because the windows are gone once run
 * returns.
 */
#include "user/user_test_support.h"

#include <platform/controls.h>
#include <platform/dialog.h>

#include <functional>

namespace {

// One WM_COMMAND as the dialog procedure received it: the control's id and its notification code.
struct Command {
    WORD id;
    WORD code;
};

// The tests' dialog procedure: WM_INITDIALOG answers as the test says; a command from a
// control with an id below 100 (the push buttons, IDOK, IDCANCEL) ends the dialog with it.
struct DialogScript {
    // TRUE lets the dialog manager put the focus on the first tab stop; FALSE keeps the focus
    // onInit has set.
    BOOL initAnswer = TRUE;
    std::function<void(HWND dialog, WPARAM firstTabStop)> onInit;
    std::function<void(HWND dialog, WORD id)> onEnd; // just before the dialog ends
    // Holds notifications of every kind, EN_CHANGE as well as clicks, and keeps growing if a test
    // runs several dialogs.
    std::vector<Command> commands;

    // The ids of the controls that sent BN_CLICKED, in order.
    std::vector<WORD> clicks() const {
        std::vector<WORD> ids;
        for (const Command& command : commands) {
            if (command.code == BN_CLICKED) ids.push_back(command.id);
        }
        return ids;
    }
    bool got(WORD id, WORD code) const {
        for (const Command& command : commands) {
            if (command.id == id && command.code == code) return true;
        }
        return false;
    }
};

// The dialog procedure is a plain function and cannot capture a test's locals, so both sides meet
// in this one static object.
DialogScript& script() {
    static DialogScript current;
    return current;
}

// A nonzero answer means the message was dealt with; FALSE leaves it to the dialog manager's
// default handling. WM_INITDIALOG is the exception, where the answer decides about the focus.
LRESULT testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (script().onInit) script().onInit(dialog, wParam);
        return script().initAnswer;
    case WM_COMMAND: {
        // The control id fills wParam, while the notification code is in the high word of lParam.
        const WORD code = HIWORD(static_cast<DWORD>(lParam));
        // Recorded before onEnd runs, so a callback already finds its own command in the list.
        script().commands.push_back({LOWORD(wParam), code});
        if (wParam < 100 && code == BN_CLICKED) {
            // The controls still exist here, so a test can read their text and state. A nested
            // message box also runs to its end before the dialog does.
            if (script().onEnd) script().onEnd(dialog, wParam);
            EndDialog(dialog, wParam);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Ids from 100 up do not end the dialog, so these controls can be clicked while a test goes on.
constexpr WORD nameLabel = 100;
constexpr WORD nameField = 200;
constexpr WORD verbose = 201;
constexpr WORD disabled = 202;
constexpr WORD noTabStop = 203;

// The order of the items is the order of the tab stops, and a label's mnemonic leads to the item
// after it. The numbers are dialog units, not pixels.
constexpr DialogItemTemplate optionItems[] = {
    {"Static", "&Name:", nameLabel, SS_LEFT, 4, 6, 30, 8},
    {"Edit", "", nameField, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 4, 80, 12},
    {"Button", "&Verbose", verbose, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 12},
    {"Button", "Disabled", disabled, BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 4, 34, 60, 12},
    {"Button", "No tab stop", noTabStop, BS_AUTOCHECKBOX, 4, 48, 60, 12},
    {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 20, 66, 40, 14},
    {"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 66, 40, 14},
};
constexpr DialogTemplate options = dialogTemplate(
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 130, 86, "Options", optionItems);

// Sets up a visible owner frame with a child that has the focus, so tests can see what a dialog
// does to its owner and whether the focus comes back.
class DialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fresh script drops the callbacks of the test before, which may refer to locals that no
        // longer exist.
        script() = {};
        frame = CreateWindow("Recorder", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                             0, 1, nullptr);
        list = makeWindow(0, {10, 10, 120, 200}, frame);
        // The focus sits on a child, not on the frame, so giving it back requires remembering the
        // exact window.
        SetFocus(list);
        procedure = MakeProcInstance(testDialogProc, 1);
    }

    void TearDown() override {
        FreeProcInstance(procedure);
        WindowTest::TearDown();
    }

    // Blocks until EndDialog and returns its value, or -1 if the dialog could not be made. A
    // template built in the argument lives until the call returns, which is long enough.
    int run(const DialogTemplate& dialogTemplate) {
        return DialogBoxIndirect(1, &dialogTemplate, frame, procedure);
    }

    // The responder presses these keys in the next dialog.
    static void answerWithKeys(const std::function<void()>& keys) {
        // The callable is copied into the responder, but whatever it captures by reference must
        // last until the dialog has ended.
        setModalResponder([keys](const ModalBox&) { keys(); });
    }

    HWND frame = 0;
    HWND list = 0;
    FARPROC procedure = 0;
};

void pressKeys(int key, int times) {
    for (int i = 0; i < times; ++i)
        pressKey(key);
}

// Nesting the other keys between down and up is what makes them Alt or Shift combinations.
void withKeyHeld(int held, const std::function<void()>& keys) {
    keyDown(held);
    keys();
    keyUp(held);
}

// Takes the dialog's messages as its modal loop does, for a test that looks between keys.
void runDialogUntilIdle(HWND dialog) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // Tab, Enter, Escape and mnemonics are acted on in this call. A message it took must not
        // be dispatched again, or the control would get the key as well.
        if (IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Counts the whole tree under a window without the window itself, so equal counts before and after
// show that no window was left behind.
std::size_t windowsBelow(HWND parent) {
    std::size_t count = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        count += 1 + windowsBelow(child);
    }
    return count;
}

// The low four bits of a button's style hold its type, which the dialog manager changes as the
// default moves from button to button.
DWORD buttonKind(HWND dialog, int id) {
    return static_cast<DWORD>(GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE)) & 0x0F;
}

// One way round the tab stops of the options dialog; zero tabs means Enter straight from the edit
// field.
struct TabCase {
    int tabs;
    bool backwards;
    int answer; // of Enter after the tabs
};

class DialogTabOrderTest : public DialogTest, public ::testing::WithParamInterface<TabCase> {};

// The focus starts on the edit field (the first tab stop); Tab goes on to the check box, over
// the disabled one and the one without a tab stop, to OK and Cancel and round again. Enter
// presses the focused push button, else the default one.
TEST_P(DialogTabOrderTest, EnterPressesTheButtonTheTabsLeadTo) {
    const TabCase& tabCase = GetParam();
    answerWithKeys([&] {
        // From the edit field three tabs pass the check box and OK and reach Cancel; a fourth is
        // back on the field. Backwards, one tab wraps round to Cancel and two reach OK.
        if (tabCase.backwards)
            withKeyHeld(VK_SHIFT, [&] { pressKeys(VK_TAB, tabCase.tabs); });
        else
            pressKeys(VK_TAB, tabCase.tabs);
        pressKey(VK_RETURN);
    });
    DWORD okKind = 0;
    DWORD cancelKind = 0;
    // Read just before the end, since run destroys the buttons before it returns.
    script().onEnd = [&](HWND dialog, WORD) {
        okKind = buttonKind(dialog, IDOK);
        cancelKind = buttonKind(dialog, IDCANCEL);
    };
    EXPECT_EQ(run(options), tabCase.answer);
    // The heavy border is on the button Enter presses.
    EXPECT_EQ(okKind, tabCase.answer == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    EXPECT_EQ(cancelKind, tabCase.answer == IDCANCEL ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DialogTabOrderTest,
                         ::testing::Values(TabCase{0, false, IDOK}, TabCase{1, false, IDOK},
                                           TabCase{2, false, IDOK}, TabCase{3, false, IDCANCEL},
                                           TabCase{4, false, IDOK}, TabCase{1, true, IDCANCEL},
                                           TabCase{2, true, IDOK}));

TEST_F(DialogTest, TabStopsFollowTheTemplateOrder) {
    std::vector<int> focused;
    setModalResponder([&](const ModalBox& box) {
        // Five steps for four tab stops, so the last one shows the wrap back to the field.
        for (int step = 0; step < 5; ++step) {
            focused.push_back(GetDlgCtrlID(GetFocus()));
            pressKey(VK_TAB);
            // The Tab takes effect only when its message is processed; without this the next step
            // would read the old focus.
            runDialogUntilIdle(box.window);
        }
        // Without a key that ends the dialog, run would not return.
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run(options), IDCANCEL);
    EXPECT_EQ(focused, (std::vector<int>{nameField, verbose, IDOK, IDCANCEL, nameField}));
}

// The button ids 7 and 8 in these templates are below 100, so a press shows up as the result of
// run.
constexpr DialogItemTemplate goItems[] = {
    {"Edit", "", nameField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12},
    {"Button", "&Go", 7, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14},
};
constexpr DialogItemTemplate noDefaultItems[] = {
    {"Edit", "", nameField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12},
    {"Button", "&Stop", 8, BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14},
};
constexpr DialogItemTemplate disabledDefaultItems[] = {
    {"Edit", "", nameField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12},
    {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED, 4, 20, 40, 14},
};
constexpr DWORD plainDialog = WS_POPUP | WS_CAPTION;

TEST_F(DialogTest, EnterFromAFieldPressesTheDefaultButtonOrElseGivesIdOk) {
    answerWithKeys([] { pressKey(VK_RETURN); });
    EXPECT_EQ(run(dialogTemplate(plainDialog, 0, 0, 90, 40, "Go", goItems)), 7);
    answerWithKeys([] { pressKey(VK_RETURN); });
    // No control has the id IDOK here. Enter still sends a command with that id and a code equal
    // to BN_CLICKED, and the procedure ends the dialog with it. The button with id 8 is not
    // pressed.
    EXPECT_EQ(run(dialogTemplate(plainDialog, 0, 0, 90, 40, "No default", noDefaultItems)), IDOK);

    // A disabled default button cannot be pressed: Enter beeps and the dialog stays.
    answerWithKeys([] {
        // If Enter did press the disabled button, the result would be IDOK and the Escape after it
        // would come too late.
        pressKey(VK_RETURN);
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run(dialogTemplate(plainDialog, 0, 0, 90, 40, "Off", disabledDefaultItems)),
              IDCANCEL);
    EXPECT_EQ(beepCount(), 1);
}

// One way for the user to close the dialog; the name becomes part of the test's name.
struct CloseCase {
    const char* name;
    std::function<void(HWND dialog)> act;
};

// The caption lies directly above the client area, so half a caption up and half a box to the
// right of the client's corner is the middle of the system menu box.
POINT systemMenuBox(HWND dialog) {
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    return {client.x + GetSystemMetrics(SM_CXSIZE) / 2,
            client.y - GetSystemMetrics(SM_CYCAPTION) / 2};
}

class DialogCloseTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DialogCloseTest, GivesIdCancel) {
    setModalResponder([](const ModalBox& box) { GetParam().act(box.window); });
    EXPECT_EQ(run(options), IDCANCEL);
    // Closing must arrive as a single Cancel command through the procedure, not as a silent end
    // and not twice.
    EXPECT_EQ(script().clicks(), std::vector<WORD>{IDCANCEL});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogCloseTest,
    ::testing::Values(CloseCase{"Escape", [](HWND) { pressKey(VK_ESCAPE); }},
                      CloseCase{"AltF4",
                                [](HWND) { withKeyHeld(VK_MENU, [] { pressKey(VK_F4); }); }},
                      CloseCase{"SystemMenuByMouse",
                                [](HWND dialog) {
                                    // The position depends on where the dialog was centred, so it
                                    // is worked out from the live window.
                                    const POINT box = systemMenuBox(dialog);
                                    clickMouse(box.x, box.y);
                                    pressKey('C'); // Close
                                }},
                      CloseCase{"SystemMenuByKeys",
                                [](HWND) {
                                    // Alt is released before the letter, so C goes to the open
                                    // menu as a plain key.
                                    withKeyHeld(VK_MENU, [] { pressKey(VK_SPACE); });
                                    pressKey('C');
                                }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, KeepsItsOwnerFromTheUserAndGivesTheFocusBack) {
    // Starts as the opposite of what is expected, so the test fails if the responder never runs.
    bool frameEnabled = true;
    RECT dialogRect{};
    setModalResponder([&](const ModalBox& box) {
        frameEnabled = IsWindowEnabled(frame) != FALSE;
        GetWindowRect(box.window, &dialogRect);
        clickMouse(50, 50); // on the list, beside the dialog
        pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(run(options), IDCANCEL);
    EXPECT_FALSE(frameEnabled);
    // The click was inside the list, but its frame was disabled: the list saw nothing and the user
    // got the one beep.
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(beepCount(), 1);
    const std::vector<LoggedMessage> enables = Recorder::of(frame, WM_ENABLE);
    // One disable and one enable, in that order; a second pair would mean the owner was switched
    // more often than needed.
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, FALSE);
    EXPECT_EQ(enables[1].wParam, TRUE);
    EXPECT_EQ(GetFocus(), list);

    // Centred over the frame.
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    // Left plus right is twice the centre, so the comparison needs no halves, and a tolerance of 1
    // allows half a pixel from an odd difference in size.
    EXPECT_NEAR(dialogRect.left + dialogRect.right, frameRect.left + frameRect.right, 1);
    EXPECT_NEAR(dialogRect.top + dialogRect.bottom, frameRect.top + frameRect.bottom, 1);

    // The same click as during the dialog now reaches the list, which shows that the position was
    // right and the frame is usable again.
    clickMouse(50, 50);
    runUntilIdle();
    EXPECT_EQ(Recorder::count(list, WM_LBUTTONDOWN), 1);
}

// A modal frame is the dialog frame round the caption; without it a captioned dialog has
// the thin border. Either way the client area is the template's size.
TEST_F(DialogTest, TheFrameFollowsTheModalFrameStyle) {
    for (const DWORD style : {options.style, options.style & ~DS_MODALFRAME}) {
        // Only the style differs between the two rounds; the items and the size stay those of the
        // options template.
        DialogTemplate framed = options;
        framed.style = style;
        RECT window{}, client{};
        POINT origin{0, 0};
        setModalResponder([&](const ModalBox& box) {
            GetWindowRect(box.window, &window);
            GetClientRect(box.window, &client);
            ClientToScreen(box.window, &origin);
            pressKey(VK_ESCAPE);
        });
        EXPECT_EQ(run(framed), IDCANCEL);
        // Hides the fixture's frame window for the rest of the loop body; here it is the border's
        // thickness in pixels.
        const int frame =
            GetSystemMetrics((style & DS_MODALFRAME) != 0 ? SM_CXDLGFRAME : SM_CXBORDER);
        EXPECT_EQ(origin.x - window.left, frame) << style;
        // The border counts on both sides, while the caption is added once, to the height alone.
        EXPECT_EQ(window.right - window.left, client.right + 2 * frame) << style;
        EXPECT_EQ(window.bottom - window.top,
                  client.bottom + 2 * frame + GetSystemMetrics(SM_CYCAPTION))
            << style;
        // A horizontal dialog unit is a quarter of the base width. With a base of 8, the
        // template's 130 units would give 260 pixels.
        EXPECT_EQ(client.right, options.width * LOWORD(GetDialogBaseUnits()) / 4) << style;
    }
}

TEST_F(DialogTest, InitDialogNamesTheFirstTabStopAndItsAnswerPlacesTheFocus) {
    HWND firstTabStop = 0;
    script().onInit = [&](HWND dialog, WPARAM wParam) {
        // wParam carries the window that will get the focus if the answer is TRUE. The label comes
        // first in the template but is no tab stop, so it is the edit field.
        firstTabStop = wParam;
        EXPECT_EQ(wParam, GetDlgItem(dialog, nameField));
        EXPECT_FALSE(IsWindowVisible(dialog)); // it shows after
        SetDlgItemText(dialog, nameField, "*.TXT");
    };
    HWND focusAtStart = 0;
    DWORD selection = 0;
    setModalResponder([&](const ModalBox&) {
        focusAtStart = GetFocus();
        selection = static_cast<DWORD>(SendMessage(focusAtStart, EM_GETSEL, 0, 0));
        pressKey(VK_ESCAPE);
    });
    run(options);
    EXPECT_EQ(focusAtStart, firstTabStop);
    // EM_GETSEL packs the start into the low word and the end into the high word; "*.TXT" has five
    // characters, so 0 to 5 covers them all.
    EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 5))); // the field's text, selected

    // FALSE leaves the focus where the procedure put it.
    script().initAnswer = FALSE;
    // Cancel is not the first tab stop, so finding the focus there proves that the dialog manager
    // left it alone.
    script().onInit = [](HWND dialog, WPARAM) { SetFocus(GetDlgItem(dialog, IDCANCEL)); };
    int focusedId = 0;
    setModalResponder([&](const ModalBox&) {
        focusedId = GetDlgCtrlID(GetFocus());
        pressKey(VK_ESCAPE);
    });
    run(options);
    EXPECT_EQ(focusedId, IDCANCEL);
}

TEST_F(DialogTest, EndDialogDuringInitDialogEndsItBeforeItShows) {
    HWND dialog = 0;
    script().onInit = [&](HWND made, WPARAM) {
        dialog = made;
        // Only marks the dialog as ended. The window is still there while WM_INITDIALOG is handled
        // and is destroyed before run returns 42.
        EndDialog(made, 42);
    };
    EXPECT_EQ(run(options), 42); // no responder was needed
    EXPECT_FALSE(IsWindow(dialog));
    // The owner is never disabled when the modal loop does not start, so it gets no pair of
    // WM_ENABLE messages.
    EXPECT_EQ(Recorder::count(frame, WM_ENABLE), 0);
    // Both a destroyed dialog and a living window that is no dialog are refused with FALSE.
    EXPECT_FALSE(EndDialog(dialog, 1));
    EXPECT_FALSE(EndDialog(frame, 1));
}

TEST_F(DialogTest, ResponderSeesTheCaptionAndThePushButtons) {
    std::vector<ModalBox> seen;
    setModalResponder([&](const ModalBox& box) {
        // Kept as a copy, because the box passed in describes a dialog that is gone when the
        // checks run.
        seen.push_back(box);
        clickWindow(box.buttons.at(1).window);
    });
    EXPECT_EQ(run(options), IDCANCEL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, ModalKind::Dialog);
    EXPECT_EQ(seen[0].caption, "Options");
    // The check boxes are of the class Button too, but only the two push buttons are listed.
    ASSERT_EQ(seen[0].buttons.size(), 2u);
    EXPECT_EQ(seen[0].buttons[0].text, "OK");
    EXPECT_EQ(seen[0].buttons[0].id, IDOK);
    EXPECT_EQ(seen[0].buttons[1].text, "Cancel");
    EXPECT_EQ(seen[0].buttons[1].id, IDCANCEL);
}

TEST_F(DialogTest, ItemCallsReachTheControlsByTheirIds) {
    setModalResponder([](const ModalBox& box) {
        const HWND dialog = box.window;
        SetDlgItemText(dialog, nameField, "*.TXT");
        char text[8];
        // The size includes the terminating null, so 3 leaves room for two characters, and the
        // answer counts those without the null.
        EXPECT_EQ(GetDlgItemText(dialog, nameField, text, 3), 2);
        EXPECT_STREQ(text, "*.");
        // An unknown id must also empty the buffer, which otherwise would still hold "*." from the
        // call before.
        EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0);
        EXPECT_STREQ(text, "");

        EXPECT_EQ(IsDlgButtonChecked(dialog, verbose), 0u);
        CheckDlgButton(dialog, verbose, 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, verbose), 1u);
        EXPECT_NE(SendDlgItemMessage(dialog, verbose, BM_GETCHECK, 0, 0), 0);
        CheckDlgButton(dialog, verbose, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, verbose), 0u);

        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, verbose)), verbose);
        EXPECT_EQ(GetDlgItem(dialog, 999), 0);
        pressKey(VK_ESCAPE);
    });
    run(options);
    // Setting the field's text told the dialog, as typing does.
    EXPECT_TRUE(script().got(nameField, EN_CHANGE));
}

TEST_F(DialogTest, MnemonicsPressTheirButtonsOrMoveToTheControlAfterTheirLabel) {
    std::string name;
    // Neither 0 nor 1, so a callback that never ran cannot pass for a cleared box.
    UINT checked = 2;
    script().onEnd = [&](HWND dialog, WORD) {
        char text[16];
        GetDlgItemText(dialog, nameField, text, sizeof text);
        name = text;
        checked = IsDlgButtonChecked(dialog, verbose);
    };
    answerWithKeys([] {
        pressKey('V');                               // typed into the field
        withKeyHeld(VK_MENU, [] { pressKey('V'); }); // Alt: the check box, checked
        pressKey('V');                               // alone, on the box: cleared again
        withKeyHeld(VK_MENU, [] { pressKey('N'); }); // the label: on to the field
        // Moving to the field by its label selects the "v" typed at the start, so the new letter
        // replaces it. No Shift is held, which gives a small n.
        pressKey('N');                               // replaces the field's selected text
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(run(options), IDOK);
    EXPECT_EQ(name, "n");
    EXPECT_EQ(checked, 0u);
    // Two clicks: one from Alt+V and one from V alone on the box. The V typed into the field must
    // not count, and the cleared state at the end could not show that.
    int verboseClicks = 0;
    for (const Command& command : script().commands)
        verboseClicks += command.id == verbose;
    EXPECT_EQ(verboseClicks, 2);
}

// A message box from a dialog's command: the responder answers it inside the dialog's loop,
// while the dialog is kept from the user in turn.
constexpr DialogItemTemplate askItems[] = {
    {"Edit", "", nameField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12},
    {"Button", "&Ask", 50, BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14},
};

TEST_F(DialogTest, AMessageBoxFromInsideTheDialogIsAnsweredInItsLoop) {
    std::vector<ModalKind> seen;
    bool dialogEnabledDuringQuestion = true;
    bool frameEnabledDuringQuestion = true;
    int answer = 0;
    // Runs inside the handling of the Ask command, so the question is answered before EndDialog is
    // reached.
    script().onEnd = [&](HWND dialog, WORD) {
        answer = MessageBox(dialog, "Sure?", nullptr, MB_YESNO | MB_ICONQUESTION);
    };
    setModalResponder([&](const ModalBox& box) {
        seen.push_back(box.kind);
        // The same responder serves both boxes, the second call coming while the dialog's command
        // is still being handled, so it tells them apart by kind.
        if (box.kind == ModalKind::Dialog) {
            clickWindow(GetDlgItem(box.window, 50));
            // Returning lets the dialog's loop process the click, which then brings up the message
            // box.
            return;
        }
        // For an owned popup GetParent gives the owner, which here is the dialog that asked.
        dialogEnabledDuringQuestion = IsWindowEnabled(GetParent(box.window)) != FALSE;
        frameEnabledDuringQuestion = IsWindowEnabled(frame) != FALSE;
        pressKey('Y');
    });
    EXPECT_EQ(run(dialogTemplate(plainDialog, 0, 0, 90, 40, "Ask", askItems)), 50);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(seen, (std::vector<ModalKind>{ModalKind::Dialog, ModalKind::MessageBox}));
    EXPECT_FALSE(dialogEnabledDuringQuestion);
    EXPECT_FALSE(frameEnabledDuringQuestion);
    EXPECT_TRUE(IsWindowEnabled(frame));
}

// The edit field can be made but the second item's class does not exist, so creation fails halfway
// and the part already made has to be taken down again.
constexpr DialogItemTemplate badItems[] = {
    {"Edit", "", nameField, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12},
    {"NoSuchClass", "", 300, 0, 4, 20, 40, 14},
};

TEST_F(DialogTest, ADialogThatCannotBeMadeAnswersMinusOne) {
    // Taken from the desktop, so that it also covers top level windows a failed attempt may leave.
    const std::size_t windowsBefore = windowsBelow(GetDesktopWindow());
    EXPECT_EQ(DialogBox(1, "NoSuchTemplate", frame, procedure), -1);
    EXPECT_EQ(run(dialogTemplate(plainDialog, 0, 0, 90, 40, "Bad", badItems)), -1);
    // A failed attempt must not take the focus from the list.
    EXPECT_EQ(GetFocus(), list);
    const HWND gone = makeWindow(0, {0, 0, 10, 10});
    // Leaves a handle that was once valid, to be used as a stale owner. It is made and destroyed
    // between the two counts and so does not change them.
    DestroyWindow(gone);
    EXPECT_EQ(DialogBoxIndirect(1, &options, gone, procedure), -1);
    EXPECT_EQ(windowsBelow(GetDesktopWindow()), windowsBefore);
}

// The program's own templates, from its resource table.

std::vector<int> tabOrder(HWND dialog, int steps) {
    std::vector<int> ids;
    for (int step = 0; step < steps; ++step) {
        ids.push_back(GetDlgCtrlID(GetFocus()));
        pressKey(VK_TAB);
        runDialogUntilIdle(dialog);
    }
    return ids;
}

// Both windows are brought to screen coordinates first; subtracting the client's corner then makes
// the place comparable with the dialog's client rectangle.
RECT placeInDialog(HWND dialog, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    OffsetRect(&place, -origin.x, -origin.y);
    return place;
}

// The inner rectangle lies inside exactly when cutting it with the outer one changes nothing. An
// empty inner rectangle has no intersection and gives false.
bool holds(const RECT& outer, const RECT& inner) {
    RECT both;
    return IntersectRect(&both, &outer, &inner) && EqualRect(&both, &inner);
}

// The picture is for looking at and is not compared with anything; only a failure to write it
// fails the test.
void writeScreen(const char* name) {
    const std::string path = std::string(::testing::TempDir()) + name;
    EXPECT_TRUE(display::writeScreenPng(path.c_str())) << path;
}

TEST_F(DialogTest, TheAboutBoxIsItsTemplate) {
    ModalBox seen;
    RECT client{};
    RECT icon{};
    RECT ok{};
    setModalResponder([&](const ModalBox& box) {
        seen = box;
        // Painting waits in the queue, so without this the picture could show an unfinished box.
        runUntilIdle(); // painted
        writeScreen("tralo-about-box.png");
        GetClientRect(box.window, &client);
        icon = placeInDialog(box.window, GetDlgItem(box.window, 103));
        ok = placeInDialog(box.window, GetDlgItem(box.window, IDOK));
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(DialogBox(1, "TraloAbout", frame, procedure), IDOK);
    EXPECT_EQ(seen.name, "TraloAbout");
    EXPECT_EQ(seen.caption, "About Tralo");
    ASSERT_EQ(seen.buttons.size(), 1u);
    EXPECT_EQ(seen.buttons[0].text, "OK");
    const DWORD base = GetDialogBaseUnits();
    // Widths scale by a quarter of the base width and heights by an eighth of the base height.
    // With a base of 8 by 16, the 144 by 57 units would be 288 by 114 pixels. The tolerance allows
    // for rounding.
    EXPECT_NEAR(client.right, 144 * LOWORD(base) / 4.0, 1);
    EXPECT_NEAR(client.bottom, 57 * HIWORD(base) / 8.0, 1);
    EXPECT_NEAR(icon.left, 7 * LOWORD(base) / 4.0, 1);
    EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON)); // the icon's own size
    // When the button is centred, its left and right edges add up to the client width; 2 allows it
    // to be one pixel off.
    EXPECT_NEAR(ok.left + ok.right, client.right, 2);               // centred
}

TEST_F(DialogTest, TheIncludeDialogIsItsTemplate) {
    std::vector<int> order;
    std::string typed;
    std::vector<std::pair<int, RECT>> places;
    RECT client{};
    script().onInit = [](HWND dialog, WPARAM) {
        // Set before the focus is placed, so the pattern is selected when the dialog appears and
        // later typing replaces it.
        SetDlgItemText(dialog, 200, "*.*");
        for (int id : {201, 202, 203, 204})
            CheckDlgButton(dialog, id, 1);
    };
    setModalResponder([&](const ModalBox& box) {
        const HWND dialog = box.window;
        runUntilIdle();
        writeScreen("tralo-include-dialog.png");
        GetClientRect(dialog, &client);
        // Walks the children in the order they were made, which is the template's order and the
        // one the ids below are listed in.
        for (HWND control = GetWindow(dialog, GW_CHILD); control != 0;
             control = GetWindow(control, GW_HWNDNEXT)) {
            places.emplace_back(GetDlgCtrlID(control), placeInDialog(dialog, control));
        }
        // Ten tab stops and one step more, which brings the focus back to the field.
        order = tabOrder(dialog, 11);
        withKeyHeld(VK_MENU, [] { pressKey('F'); }); // the label: on to the field
        pressKey('A');
        // The letter has to reach the field before its text is read.
        runDialogUntilIdle(dialog);
        char text[80];
        GetDlgItemText(dialog, 200, text, sizeof text);
        typed = text;
        clickWindow(GetDlgItem(dialog, IDCANCEL));
    });
    EXPECT_EQ(DialogBox(1, "Include", frame, procedure), IDCANCEL);
    EXPECT_EQ(order,
              (std::vector<int>{200, 201, 202, 203, 204, 205, 206, 207, IDOK, IDCANCEL, 200}));
    // The key was pressed without Shift, so the capital comes from the field itself.
    EXPECT_EQ(typed, "A"); // upper case, over the selected pattern
    const std::vector<int> ids = {100, 200, 102, 201, 202, 203, 106, 204, 205, 206, 207, 1, 2};
    // Must stop the test on a mismatch, since the loops below index places by fixed positions.
    ASSERT_EQ(places.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(places[i].first, ids[i]);
        EXPECT_TRUE(holds(client, places[i].second)) << ids[i];
    }
    // Each group box frames its check boxes.
    for (std::size_t box : {3u, 4u, 5u})
        EXPECT_TRUE(holds(places[2].second, places[box].second));
    // Places 2 and 6 are the group boxes 102 and 106; the first holds 201 to 203 and the second
    // 204 to 207.
    for (std::size_t box : {7u, 8u, 9u, 10u})
        EXPECT_TRUE(holds(places[6].second, places[box].second));
}

} // namespace

namespace {

// A modeless dialog: shown at once, keeping nothing from the user, its keys handed to it by
// the caller's own loop.
class ModelessDialogTest : public DialogTest {};

TEST_F(ModelessDialogTest, ShowsAtOnceAndLeavesItsOwnerEnabled) {
    bool initialised = false;
    script().onInit = [&](HWND, WPARAM) { initialised = true; };
    // Returns while the dialog is still open, so no responder is needed and the checks can follow
    // directly.
    const HWND dialog = CreateDialog(1, "Progress", frame, procedure);
    ASSERT_NE(dialog, 0);
    // WM_INITDIALOG is handled inside the creating call, so the flag is set before any message
    // loop runs.
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetParent(dialog), frame); // owned by it
    EXPECT_TRUE(IsWindowEnabled(frame));
    // Escape reaches the procedure as the Cancel button's command, which ends nothing.
    pressKey(VK_ESCAPE);
    // Escape becomes a Cancel command only through IsDialogMessage, so a loop that merely
    // dispatched would miss it.
    runDialogUntilIdle(dialog);
    EXPECT_TRUE(script().got(IDCANCEL, BN_CLICKED));
    // With no modal loop to take it down, the caller destroys the dialog, and does so before
    // TearDown frees the procedure instance.
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(ModelessDialogTest, NoTemplateOrAStaleOwnerMakesNone) {
    // Failure gives a null window here, unlike the -1 of the modal calls, whose result is a number
    // and not a handle.
    EXPECT_EQ(CreateDialog(1, "NoSuchTemplate", frame, procedure), 0);
    EXPECT_EQ(CreateDialog(1, "Progress", 0x7777, procedure), 0);
}

} // namespace

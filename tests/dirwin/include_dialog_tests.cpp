// The Include dialog, run from the View menu of the real frame over a directory window on D:
// the user types into the pattern field, pastes, clicks the boxes and a button, and answers
// the question about a forbidden character; the active window is then read again.
#include "dirwin/include_dialog.h"

#include "dirwin/window_fixture.h"

#include <platform/menu.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using window_testing::ListWindowTest;

constexpr LPCSTR FORBIDDEN_QUESTION = "You may only enter valid filename characters.";

// A question the dialog asked.
struct Question {
    std::string text;
    std::string caption;
    HWND owner;
    std::vector<int> buttons;
};

class IncludeDialogTest : public ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapListingDrive();
        startProgram();
        window = open("D:\\");
        ASSERT_NE(window, 0);
        setModalResponder([this](const ModalBox& box) { respond(box); });
    }

    // What the user does in the dialog, one step after the other once it shows; the
    // program takes each step's input before the next.
    using Step = std::function<void()>;

    // "&Include..." from the frame, with the user taking these steps in the dialog.
    void runInclude(std::vector<Step> userSteps) {
        steps = std::move(userSteps);
        SendMessage(hwndFrame, WM_COMMAND, CMD_INCLUDE, 0);
        runUntilIdle();
    }

    // --- The user's steps ----------------------------------------------------------------------

    // One character after the other, each taken (with the question it may raise) before the
    // next is typed.
    static Step type(const std::string& characters) {
        return [characters] {
            for (char character : characters) {
                display::injectCharacter(static_cast<unsigned char>(character));
                runUntilIdle();
            }
        };
    }
    // Putting the text back leaves the caret at its start.
    static Step caretToEnd() {
        return [] { pressKey(VK_END); };
    }
    // A text put into the field whole, as a paste puts it: one change of the text.
    Step paste(const std::string& text) {
        return [this, text] {
            pasted = text;
            PostMessage(field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
        };
    }
    Step click(int control) {
        return [this, control] { clickWindow(GetDlgItem(dialog, control)); };
    }
    // OK or Cancel, noting what the field held at that moment.
    Step press(int button) {
        return [this, button] {
            fieldAtEnd = fieldText();
            clickWindow(GetDlgItem(dialog, button));
        };
    }

    // --- Looking at the dialog -----------------------------------------------------------------

    HWND field() const { return GetDlgItem(dialog, ID_INCLUDE_PATTERN); }
    std::string fieldText() const {
        char text[100] = {};
        GetWindowText(field(), text, sizeof text);
        return text;
    }
    static bool menuChecked(int item) {
        return (GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    static std::string pattern() { return appSettings.includePattern; }

    std::string d;
    HWND window = 0;
    HWND dialog = 0;
    std::string dialogName;
    std::deque<int> questionAnswers; // IDRETRY for every question beyond them
    std::vector<Question> questions;
    std::string fieldAtEnd;

  private:
    void respond(const ModalBox& box) {
        if (box.kind == ModalKind::Dialog) {
            dialog = box.window;
            dialogName = box.name;
            for (const Step& step : steps) {
                step();
                runUntilIdle();
            }
            return;
        }
        Question question{box.name, box.caption, GetWindow(box.window, GW_OWNER), {}};
        for (const ModalButton& button : box.buttons)
            question.buttons.push_back(button.id);
        questions.push_back(question);
        const int wanted = questionAnswers.empty() ? IDRETRY : questionAnswers.front();
        if (!questionAnswers.empty()) questionAnswers.pop_front();
        clickButton(box, wanted);
    }

    std::vector<Step> steps;
    std::string pasted;
};

TEST_F(IncludeDialogTest, ShowsTheFilterWithTheFocusInThePattern) {
    lstrcpy(appSettings.includePattern, "*.TXT");
    appSettings.includeTypeMask = INCLUDE_FILES | INCLUDE_EXECUTABLES;
    appSettings.includeAttrMask = INCLUDE_NORMAL | INCLUDE_ARCHIVE;
    std::vector<int> checked;
    bool focusInField = false;
    runInclude({[&] {
                    focusInField = GetFocus() == field();
                    for (int box = ID_INCLUDE_DIRECTORIES; box <= ID_INCLUDE_HIDDEN; ++box) {
                        if (IsDlgButtonChecked(dialog, box) != 0) checked.push_back(box);
                    }
                },
                press(IDCANCEL)});
    EXPECT_EQ(dialogName, "Include");
    EXPECT_EQ(fieldAtEnd, "*.TXT");
    EXPECT_TRUE(focusInField);
    EXPECT_EQ(checked, (std::vector<int>{ID_INCLUDE_FILES, ID_INCLUDE_EXECUTABLES,
                                         ID_INCLUDE_NORMAL, ID_INCLUDE_ARCHIVE}));
    EXPECT_TRUE(questions.empty());
}

// Each forbidden character typed asks once, beeping; Retry takes out that character alone.
TEST_F(IncludeDialogTest, RetryRemovesTheTypedForbiddenCharacter) {
    const int beepsBefore = beepCount();
    runInclude({paste(""), type("a "), caretToEnd(), type("b"), press(IDOK)});
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, FORBIDDEN_QUESTION);
    EXPECT_EQ(questions[0].caption, "Error") << "the question has no caption of its own";
    EXPECT_EQ(questions[0].owner, dialog);
    EXPECT_EQ(questions[0].buttons, (std::vector<int>{IDRETRY, IDCANCEL}));
    // The dialog's own beep, then the box's as it opens.
    EXPECT_EQ(beepCount() - beepsBefore, 2);
    EXPECT_EQ(fieldAtEnd, "AB") << "typed letters are upper case, the rest is kept";
    EXPECT_EQ(pattern(), "AB");
}

TEST_F(IncludeDialogTest, EveryForbiddenCharacterIsCaughtAndTheOthersPass) {
    const std::string forbidden = "\\ /[]:|<>=+;,";
    runInclude({paste(""), type("*.?"), type(forbidden), caretToEnd(), type("_-1"), press(IDOK)});
    EXPECT_EQ(questions.size(), forbidden.size());
    EXPECT_EQ(pattern(), "*.?_-1");
}

// A pasted text with two forbidden characters asks twice, once for each.
TEST_F(IncludeDialogTest, APasteAsksOncePerForbiddenCharacter) {
    runInclude({paste("A:B;C"), press(IDOK)});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(pattern(), "ABC");
}

TEST_F(IncludeDialogTest, CancelInTheQuestionPutsBackAllNames) {
    questionAnswers = {IDRETRY, IDCANCEL};
    runInclude({paste("A:B;C"), press(IDOK)});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(fieldAtEnd, "*.*");
    EXPECT_EQ(pattern(), "*.*");
}

// OK stores the field and the boxes; the active window is read again under them.
TEST_F(IncludeDialogTest, OkStoresTheFilterAndRescansTheActiveWindow) {
    runInclude(
        {paste("*.TXT"), click(ID_INCLUDE_DIRECTORIES), click(ID_INCLUDE_ARCHIVE), press(IDOK)});
    EXPECT_EQ(pattern(), "*.TXT");
    EXPECT_EQ(appSettings.includeTypeMask, INCLUDE_FILES | INCLUDE_EXECUTABLES);
    EXPECT_EQ(appSettings.includeAttrMask, INCLUDE_NORMAL | INCLUDE_ARCHIVE);
    EXPECT_EQ(title(window), "D:\\*.TXT");
    EXPECT_EQ(header(window).count, 2);
    EXPECT_LT(indexOf(window, "SUB"), 0);
}

TEST_F(IncludeDialogTest, OkWithoutAPatternOrBoxes) {
    struct Case {
        std::string name;
        std::vector<int> boxesCleared;
        WORD typeMask;
        WORD attrMask;
    };
    const std::vector<Case> cases = {
        {"no type", {ID_INCLUDE_DIRECTORIES, ID_INCLUDE_FILES, ID_INCLUDE_EXECUTABLES}, 0, 1},
        {"no attribute", {ID_INCLUDE_NORMAL}, 0x70, 0},
    };
    for (const Case& test : cases) {
        std::vector<Step> user = {paste("")};
        for (int box : test.boxesCleared)
            user.push_back(click(box));
        user.push_back(press(IDOK));
        runInclude(user);
        EXPECT_EQ(pattern(), "*.*") << test.name << ": an empty field stores all names";
        EXPECT_EQ(appSettings.includeTypeMask, test.typeMask) << test.name;
        EXPECT_EQ(appSettings.includeAttrMask, test.attrMask) << test.name;
        EXPECT_EQ(header(window).count, 0) << test.name << ": nothing passes the filter";
        appSettings.includeTypeMask = 0x70;
        appSettings.includeAttrMask = INCLUDE_NORMAL;
    }
}

// Cancel keeps the filter as it was, but the window is still read again.
TEST_F(IncludeDialogTest, CancelChangesNothingButStillRescans) {
    const AppSettings before = appSettings;
    dos_testing::writeHostFile(d + "/C.TXT", "c");
    runInclude(
        {paste("*.TXT"), click(ID_INCLUDE_FILES), click(ID_INCLUDE_HIDDEN), press(IDCANCEL)});
    EXPECT_EQ(pattern(), before.includePattern);
    EXPECT_EQ(appSettings.includeTypeMask, before.includeTypeMask);
    EXPECT_EQ(appSettings.includeAttrMask, before.includeAttrMask);
    EXPECT_GE(indexOf(window, "C.TXT"), 0);
}

// "&All" is checked exactly for all names, every type and every attribute class.
TEST_F(IncludeDialogTest, TheAllCheckMarkFollowsTheFilter) {
    struct Case {
        std::string name;
        WORD attrMaskBefore;
        std::vector<Step> user;
        bool all;
    };
    const std::vector<Case> cases = {
        {"the other attributes added",
         INCLUDE_NORMAL,
         {click(ID_INCLUDE_READ_ONLY), click(ID_INCLUDE_ARCHIVE), click(ID_INCLUDE_HIDDEN)},
         true},
        {"all kept", 0x0F, {}, true},
        {"one attribute short", 0x0F, {click(ID_INCLUDE_HIDDEN)}, false},
        {"one type short", 0x0F, {click(ID_INCLUDE_EXECUTABLES)}, false},
        {"another pattern", 0x0F, {paste("*.TXT")}, false},
    };
    for (const Case& test : cases) {
        lstrcpy(appSettings.includePattern, "*.*");
        appSettings.includeTypeMask = 0x70;
        appSettings.includeAttrMask = test.attrMaskBefore;
        std::vector<Step> user = test.user;
        user.push_back(press(IDOK));
        runInclude(user);
        EXPECT_EQ(isAllIncludeFilter() != FALSE, test.all) << test.name;
        EXPECT_EQ(menuChecked(CMD_INCLUDE_ALL), test.all) << test.name;
        EXPECT_EQ(menuChecked(CMD_INCLUDE), !test.all) << test.name;
    }
}

} // namespace

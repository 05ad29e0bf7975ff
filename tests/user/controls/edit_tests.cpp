/*
 * Checks the single-line edit field: typing, editing keys, selection, clipboard, text limit,
 * scrolling, border and caret. Characters and keys are injected as from a keyboard and go to the
 * window with the focus, which is why makeEdit focuses each new field; making a second field
 * therefore redirects the typing. Results are read back through the field's text, its packed
 * selection, the logged EN_ codes and, for the caret, the pixels on the screen.
 */
#include "user/control_test_support.h"

#include "user/input/host_clipboard.h"

#include <string>

namespace {

constexpr WORD editId = 200;
// As the Include dialog makes its pattern field.
constexpr DWORD patternStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;

class EditTest : public ControlTest {
  protected:
    // Clearing the log drops the notification of gaining the focus, so counts start at zero. It
    // also drops those of earlier fields, whose counts must be read before another field is made.
    HWND makeEdit(DWORD style = patternStyle, RECT rect = {20, 20, 152, 44}) {
        const HWND edit =
            CreateWindow("Edit", "", style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, editId, 1, nullptr);
        SetFocus(edit);
        runUntilIdle();
        notifications.clear();
        return edit;
    }

    // Gives at most 127 characters, as the buffer also holds the terminating zero.
    static std::string textOf(HWND edit) {
        char text[128];
        GetWindowText(edit, text, sizeof text);
        return text;
    }

    // Takes no window, since the text goes wherever the focus is. The cast keeps characters above
    // 127 from turning negative.
    static void type(const std::string& text) {
        for (char c : text)
            display::injectCharacter(static_cast<unsigned char>(c));
        runUntilIdle();
    }

    // Start and end come in one 16-bit word each; equal values mean a bare caret with nothing
    // selected.
    static std::pair<int, int> selectionOf(HWND edit) {
        const auto packed = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        return {LOWORD(packed), HIWORD(packed)};
    }

    int changes(HWND edit) const {
        int count = 0;
        for (WORD code : codesFrom(edit))
            count += code == EN_CHANGE ? 1 : 0;
        return count;
    }

    // The caret's column: the one column of the client area whose rows are dark from the
    // text's top to its bottom.
    static int caretColumn(HWND edit) {
        RECT client;
        GetClientRect(edit, &client);
        // Takes the text as 16 pixels high and centred: a client height of 22 gives rows 3 to 18.
        const int top = (client.bottom - 16) / 2;
        for (int x = 0; x < client.right; ++x) {
            bool whole = true;
            for (int y = top; y < top + 16 && whole; ++y)
                whole = pixel(edit, x, y) == black;
            if (whole) return x;
        }
        // No column qualified, which the tests read as no caret shown.
        return -1;
    }
};

TEST_F(EditTest, TypedLettersBecomeCapitalsAndEachChangeIsTold) {
    const HWND edit = makeEdit();
    type("*.txt");
    EXPECT_EQ(textOf(edit), "*.TXT");
    EXPECT_EQ(changes(edit), 5);
    EXPECT_EQ(notifications.at(0).id, editId);
    EXPECT_EQ(selectionOf(edit), std::make_pair(5, 5));

    const HWND mixed = makeEdit(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, {20, 60, 152, 84});
    type("Ab");
    EXPECT_EQ(textOf(mixed), "Ab");
}

TEST_F(EditTest, SetWindowTextIsAChangeTooAndIgnoresTheLimit) {
    const HWND edit = makeEdit();
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SetWindowText(edit, "*.*X");
    EXPECT_EQ(textOf(edit), "*.*X");
    EXPECT_EQ(changes(edit), 1);
    // One character over the limit of 3 set above, and not cut.
    EXPECT_EQ(GetWindowTextLength(edit), 4);
    EXPECT_EQ(selectionOf(edit), std::make_pair(0, 0));

    // The change notification this call causes must not count among those of the typing below.
    SetWindowText(edit, "");
    notifications.clear();
    const int beeps = beepCount();
    type("abcd");
    EXPECT_EQ(textOf(edit), "ABC");
    EXPECT_EQ(changes(edit), 3);
    // The fourth letter is refused: one beep and EN_MAXTEXT, but no EN_CHANGE.
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_EQ(codesFrom(edit).back(), EN_MAXTEXT);
}

TEST_F(EditTest, TheEditingKeysMoveDeleteAndSelect) {
    const HWND edit = makeEdit();
    type("hello");
    pressKeys({}, VK_HOME);
    pressKeys({}, VK_RIGHT);
    pressKeys({VK_SHIFT}, VK_RIGHT);
    pressKeys({VK_SHIFT}, VK_RIGHT);
    // From the caret at 1, two steps with Shift select "EL"; deleting them leaves the caret
    // between H and L.
    EXPECT_EQ(selectionOf(edit), std::make_pair(1, 3));
    pressKeys({}, VK_DELETE);
    EXPECT_EQ(textOf(edit), "HLO");
    pressKeys({}, VK_END);
    pressKeys({}, VK_BACK);
    EXPECT_EQ(textOf(edit), "HL");
    pressKeys({}, VK_LEFT);
    type("x");
    EXPECT_EQ(textOf(edit), "HXL");
    pressKeys({VK_SHIFT}, VK_HOME);
    type("y"); // replaces the selection
    EXPECT_EQ(textOf(edit), "YL");
    pressKeys({}, VK_RIGHT);
    pressKeys({}, VK_DELETE); // at the end: nothing to delete
    EXPECT_EQ(textOf(edit), "YL");
    EXPECT_EQ(changes(edit), 9); // five letters typed, two deletions, two more letters
}

TEST_F(EditTest, SetSelSelectsAndGetSelAnswers) {
    const HWND edit = makeEdit();
    SetWindowText(edit, "*.DOC");
    // The low word is the start and the high word the end; 0xFFFF lies past the text and is cut to
    // its length, 5.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(2, 0xFFFF));
    EXPECT_EQ(selectionOf(edit), std::make_pair(2, 5));
    // A start of 9 is cut to 5, and the reversed pair is then put in order: 1 to 5.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(9, 1));
    EXPECT_EQ(selectionOf(edit), std::make_pair(1, 5));
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    type("a");
    EXPECT_EQ(textOf(edit), "A");
}

TEST_F(EditTest, TheMouseSetsTheCaretAndDragsASelection) {
    const HWND edit = makeEdit();
    SetWindowText(edit, "ABCDEF");
    RECT window;
    GetWindowRect(edit, &window);
    const int y = (window.top + window.bottom) / 2;
    pressMouse(window.left + 2, y);
    // Six letters end well before this point, so it stands for the position after the last one.
    moveMouse(window.right - 4, y);
    releaseMouse(window.right - 4, y);
    runUntilIdle();
    EXPECT_EQ(selectionOf(edit), std::make_pair(0, 6));
    // A plain click drops the selection and sets a new anchor at 0, from which the Shift+click
    // extends.
    clickAt({window.left + 3, y});
    EXPECT_EQ(selectionOf(edit), std::make_pair(0, 0));
    clickAt({window.right - 4, y}, {VK_SHIFT});
    EXPECT_EQ(selectionOf(edit), std::make_pair(0, 6));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, PastingTakesTheClipboardsFirstLine) {
    const HWND edit = makeEdit();
    setClipboardText("*.bak\r\nmore");
    pressKeys({VK_CONTROL}, 'V');
    EXPECT_EQ(textOf(edit), "*.BAK");
    pressKeys({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(textOf(edit), "*.BAK*.BAK");
    EXPECT_EQ(changes(edit), 2);

    // Selects the first of the two pasted copies, so the cut leaves the second.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 5));
    pressKeys({VK_CONTROL}, 'X');
    EXPECT_EQ(textOf(edit), "*.BAK");
    EXPECT_EQ(clipboardText(), "*.BAK");
    setClipboardText("");
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(2, 5));
    pressKeys({VK_CONTROL}, VK_INSERT);
    EXPECT_EQ(clipboardText(), "BAK");
    // The copy left the selection in place, so this cuts the same three letters.
    pressKeys({VK_SHIFT}, VK_DELETE);
    EXPECT_EQ(textOf(edit), "*.");
    EXPECT_EQ(clipboardText(), "BAK");
}

TEST_F(EditTest, AutomaticScrollingKeepsTheCaretInView) {
    const HWND edit = makeEdit(patternStyle, {20, 20, 80, 44});
    const std::string typed(20, 'W');
    type(typed);
    EXPECT_EQ(textOf(edit), typed);
    RECT client;
    GetClientRect(edit, &client);
    const int caret = caretColumn(edit);
    // Twenty letters are far wider than the 58-pixel client area, so a caret inside it means that
    // the text has scrolled.
    EXPECT_GT(caret, client.right / 2);
    EXPECT_LT(caret, client.right);
    pressKeys({}, VK_HOME);
    EXPECT_LT(caretColumn(edit), 4);

    // Without it the field takes only what fits.
    const HWND fixed = makeEdit(WS_CHILD | WS_VISIBLE | WS_BORDER, {20, 60, 80, 84});
    const int beeps = beepCount();
    type(typed);
    EXPECT_LT(textOf(fixed).size(), typed.size());
    EXPECT_GT(beepCount(), beeps);
}

TEST_F(EditTest, TheBorderFramesTheFieldAndTheCaretShowsOnlyWithTheFocus) {
    const HWND edit = makeEdit();
    RECT window;
    RECT client;
    GetWindowRect(edit, &window);
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, window.right - window.left - 2);
    // The border lies outside the client area, so its pixels need the DC of the whole window.
    const HDC whole = GetWindowDC(edit);
    EXPECT_EQ(GetPixel(whole, 0, 5), GetSysColor(COLOR_WINDOWFRAME));
    ReleaseDC(edit, whole);
    EXPECT_GE(caretColumn(edit), 0);
    SetFocus(parent);
    runUntilIdle();
    EXPECT_EQ(caretColumn(edit), -1);
    EXPECT_EQ(codesFrom(edit), std::vector<WORD>{EN_KILLFOCUS});
}

} // namespace

// The "Edit" class: one line of text with a caret and a selection, typed into, edited with
// the usual keys and the clipboard, scrolled sideways to keep the caret in view
// (ES_AUTOHSCROLL). The parent hears EN_CHANGE after every change of the text, also one
// made by SetWindowText.
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_parent.h"
#include "user/controls/control_store.h"
#include "user/controls/control_text.h"
#include "user/controls/edit_text.h"
#include "user/input/host_clipboard.h"
#include "user/windows/message_params.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>

namespace {

// What one edit field keeps between messages. The pointer from edits().find must not be used after
// the parent has been notified, as the parent may destroy the field.
struct Edit {
    EditText text;
    int firstShown = 0; // the first character in view
    // Bounds what is inserted by typing, pasting and EM_REPLACESEL; text set as a whole is not cut
    // to it.
    std::size_t limit = 30000;
    bool focused = false;
    bool modified = false;
    bool selecting = false; // the mouse is held
};

// One store serves all fields, keyed by window and made at the first call.
ControlStore<Edit>& edits() {
    static ControlStore<Edit> store;
    return store;
}

constexpr int margin = 2; // between the border and the text
constexpr std::size_t largestLimit = 65535;

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

int widthOf(const std::string& text, int from, int to) {
    // An empty or reversed range has no width, so callers can pass positions that lie before the
    // first shown character.
    if (to <= from) return 0;
    return menuTextWidth(std::string_view(text).substr(static_cast<std::size_t>(from),
                                                       static_cast<std::size_t>(to - from)));
}

int viewWidth(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    // At least 1, so that a field narrower than its margins still gives the scrolling a positive
    // width.
    return std::max(1, client.right - 2 * margin);
}

int textTop(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Centres the line; in a field lower than the text it starts at the top instead of above it.
    return std::max(0, (client.bottom - controlTextHeight()) / 2);
}

// --- The view ------------------------------------------------------------------------------------

// The caret in view: scrolling back puts it a quarter of the width in, scrolling on leaves a
// quarter of the width free after it.
void keepCaretInView(HWND hwnd, Edit& edit) {
    // Such a field does not scroll, so its view stays at the start of the text.
    if ((styleOf(hwnd) & ES_AUTOHSCROLL) == 0) {
        edit.firstShown = 0;
        return;
    }
    const std::string& text = edit.text.text();
    const int caret = edit.text.caret();
    const int width = viewWidth(hwnd);
    // With a view 100 wide, a caret left of the view moves the first character back while less
    // than 25 lies between them. A caret beyond the right edge starts again from the caret and
    // goes back while at most 75 lies before it. A caret already in view changes nothing here.
    int first = std::min(edit.firstShown, caret);
    if (caret < edit.firstShown) {
        while (first > 0 && widthOf(text, first - 1, caret) < width / 4)
            --first;
    } else if (widthOf(text, first, caret) > width) {
        first = caret;
        while (first > 0 && widthOf(text, first - 1, caret) <= width * 3 / 4)
            --first;
    }
    // Nothing is left empty at the end while text before the view would fit there.
    while (first > 0 && widthOf(text, first - 1, edit.text.length()) <= width)
        --first;
    edit.firstShown = first;
}

int positionAt(const Edit& edit, int x) {
    const std::string& text = edit.text.text();
    // A point left of the text answers the character just before the view. Moving the caret there
    // makes keepCaretInView scroll back, which is how dragging to the left scrolls.
    if (x < margin && edit.firstShown > 0) return edit.firstShown - 1;
    int position = edit.firstShown;
    int left = margin;
    while (position < edit.text.length()) {
        const int width = widthOf(text, position, position + 1);
        // The nearer side of a character wins: for one 10 wide starting at 2, x = 6 lies before it
        // and x = 7 after it.
        if (x < left + width / 2) break;
        left += width;
        ++position;
    }
    return position;
}

// A piece of the text at x, highlighted or not; answers where it ends.
int drawPiece(HDC dc, const std::string& text, int from, int to, int x, int top, bool highlighted) {
    const int width = widthOf(text, from, to);
    if (width == 0) return x;
    // Kept so that the highlight's text colour does not carry over to the next piece.
    const COLORREF normal = GetTextColor(dc);
    if (highlighted) {
        fillWithSystemColour(dc, {x, top, x + width, top + controlTextHeight()}, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // The text is drawn without a background of its own, so the parent's brush or the highlight
    // shows through.
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, top, text.c_str() + from, to - from);
    SetTextColor(dc, normal);
    return x + width;
}

void drawText(HWND hwnd, HDC dc, const Edit& edit) {
    const std::string& text = edit.text.text();
    const int top = textTop(hwnd);
    const int first = edit.firstShown;
    const bool showSelection = edit.focused || (styleOf(hwnd) & ES_NOHIDESEL) != 0;
    // The text is drawn in three pieces: first to start, start to end, end to the length. With the
    // view starting at 3, a selection from 1 to 5 gives 3 and 5. A hidden selection puts both at
    // the first character, so the last piece holds all the visible text.
    const int start = showSelection ? std::max(first, edit.text.selectionStart()) : first;
    const int end = showSelection ? std::max(start, edit.text.selectionEnd()) : first;
    // Set after controlColours has run, so grey replaces the parent's text colour; drawPiece then
    // takes it as the normal colour.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int x = drawPiece(dc, text, first, start, margin, top, false);
    x = drawPiece(dc, text, start, end, x, top, true);
    drawPiece(dc, text, end, edit.text.length(), x, top, false);
    // The caret is a bar one pixel wide painted with the text, so moving it needs a repaint.
    // Nothing is drawn while it lies left of the view.
    if (!edit.focused || edit.text.caret() < first) return;
    const int caretX = margin + widthOf(text, first, edit.text.caret());
    fillWithSystemColour(dc, {caretX, top, caretX + 1, top + controlTextHeight()},
                         COLOR_WINDOWTEXT);
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    // Asking for the colours can run the parent's code, so the record is looked up after this
    // call.
    const HBRUSH background = controlColours(hwnd, dc, CTLCOLOR_EDIT);
    // The whole client area is filled, because WM_ERASEBKGND leaves the old contents standing.
    FillRect(dc, &client, background);
    if (const Edit* edit = edits().find(hwnd)) drawText(hwnd, dc, *edit);
    EndPaint(hwnd, &paint);
}

void showChange(HWND hwnd) {
    // The view is adjusted before the repaint is requested, so that the next WM_PAINT uses the new
    // first character.
    if (Edit* edit = edits().find(hwnd)) keepCaretInView(hwnd, *edit);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// For changes of the text itself; moves of the caret or selection stop at showChange and send no
// EN_CHANGE. The parent is told last, as its answer may destroy the field.
void textChanged(HWND hwnd) {
    showChange(hwnd);
    notifyParent(hwnd, EN_CHANGE);
}

// --- Changes of the text -------------------------------------------------------------------------

std::string inCaseOfStyle(HWND hwnd, std::string_view text) {
    // AnsiUpper and AnsiLower convert in place up to the terminating zero, so they work on a copy.
    // With both styles set, upper case wins.
    std::string converted(text);
    if ((styleOf(hwnd) & ES_UPPERCASE) != 0)
        AnsiUpper(converted.data());
    else if ((styleOf(hwnd) & ES_LOWERCASE) != 0)
        AnsiLower(converted.data());
    return converted;
}

// Without ES_AUTOHSCROLL the text may not grow past the width of the field.
std::size_t fittingLength(HWND hwnd, const Edit& edit, const std::string& insert) {
    if ((styleOf(hwnd) & ES_AUTOHSCROLL) != 0) return insert.size();
    const std::string& text = edit.text.text();
    // The selection is about to be replaced, so its width does not count. In a view 100 wide with
    // 70 kept, five characters of 10 each are cut to three.
    const int kept = widthOf(text, 0, edit.text.selectionStart()) +
                     widthOf(text, edit.text.selectionEnd(), edit.text.length());
    std::size_t fitting = insert.size();
    while (fitting > 0 && kept + widthOf(insert, 0, static_cast<int>(fitting)) > viewWidth(hwnd)) {
        --fitting;
    }
    return fitting;
}

// The user's text in place of the selection; what does not fit beeps.
void userReplaces(HWND hwnd, std::string_view typed) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    const std::string insert = inCaseOfStyle(hwnd, typed);
    // A copy, to tell a real change from replacing text by the same text: typing "a" over a
    // selected "a" sends no EN_CHANGE.
    const std::string before = edit->text.text();
    const std::size_t fitting = fittingLength(hwnd, *edit, insert);
    // The count that went in is compared with the whole insert, so the result covers both a cut
    // for width and a cut for the limit.
    const bool cut = edit->text.replaceSelection(std::string_view(insert).substr(0, fitting),
                                                 edit->limit) < insert.size();
    const bool changed = edit->text.text() != before;
    if (changed) edit->modified = true;
    if (cut) MessageBeep(0);
    if (changed)
        textChanged(hwnd);
    else
        showChange(hwnd);
    // EN_CHANGE may already have destroyed the field, so this uses the window handle and a local
    // value, not the record.
    if (cut) notifyParent(hwnd, EN_MAXTEXT);
}

void userDeletes(HWND hwnd, bool backward) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    // With a selection both directions delete just that; the direction matters for a bare caret.
    const bool deleted = backward ? edit->text.deleteBackward() : edit->text.deleteForward();
    if (!deleted) return;
    edit->modified = true;
    textChanged(hwnd);
}

void copySelection(HWND hwnd) {
    const Edit* edit = edits().find(hwnd);
    if (edit != nullptr && edit->text.hasSelection()) setClipboardText(edit->text.selectedText());
}

void cutSelection(HWND hwnd) {
    const Edit* edit = edits().find(hwnd);
    // Without a selection userDeletes would take the character after the caret, so cutting stops
    // here.
    if (edit == nullptr || !edit->text.hasSelection()) return;
    copySelection(hwnd);
    userDeletes(hwnd, false);
}

// A line's worth of the clipboard: it stops at the first line break.
void paste(HWND hwnd) {
    std::string text = clipboardText();
    // Without a line break find_first_of gives npos and the whole text stays. A clipboard starting
    // with a line break leaves nothing, and the selection is then kept.
    text = text.substr(0, text.find_first_of("\r\n"));
    if (!text.empty()) userReplaces(hwnd, text);
}

void setText(HWND hwnd, LPCSTR text) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    // A null text empties the field.
    edit->text.setText(text != nullptr ? text : "");
    edit->firstShown = 0;
    // Text set by the program does not count as the user's modification, though the parent still
    // hears EN_CHANGE.
    edit->modified = false;
    textChanged(hwnd);
}

void setSelection(HWND hwnd, LPARAM lParam) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    const auto packed = static_cast<DWORD>(lParam);
    // The low word is the anchor and the high word the caret; 0xFFFF in the high word stands for
    // the end. Low 0 with high 0xFFFF selects everything, and select keeps other values within the
    // text.
    const int end = HIWORD(packed) == 0xFFFF ? edit->text.length() : HIWORD(packed);
    edit->text.select(LOWORD(packed), end);
    showChange(hwnd);
}

// --- Keys and the mouse --------------------------------------------------------------------------

bool keyHeld(int virtualKey) {
    // GetKeyState sets the top bit of its signed result while the key is down, which makes it
    // negative.
    return GetKeyState(virtualKey) < 0;
}

void moveCaret(HWND hwnd, int position, bool extend) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    edit->text.moveCaret(position, extend);
    showChange(hwnd);
}

// True means the key is used up; false lets editProc pass it on to DefWindowProc.
bool keyPressed(HWND hwnd, WPARAM key) {
    const Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return false;
    const bool shift = keyHeld(VK_SHIFT);
    const bool control = keyHeld(VK_CONTROL);
    const EditText& text = edit->text;
    switch (key) {
    case VK_LEFT:
        // The position may be -1 at the start or one past the length at the end;
        // EditText::moveCaret brings it back into range.
        moveCaret(hwnd, control ? text.previousWordStart(text.caret()) : text.caret() - 1, shift);
        return true;
    case VK_RIGHT:
        moveCaret(hwnd, control ? text.nextWordStart(text.caret()) : text.caret() + 1, shift);
        return true;
    case VK_HOME:
        moveCaret(hwnd, 0, shift);
        return true;
    case VK_END:
        moveCaret(hwnd, text.length(), shift);
        return true;
    case VK_DELETE:
        // Shift+Delete without a selection does nothing, since cutSelection then returns early.
        if (shift)
            cutSelection(hwnd);
        else
            userDeletes(hwnd, false);
        return true;
    case VK_INSERT:
        if (shift)
            paste(hwnd);
        else if (control)
            copySelection(hwnd);
        return true;
    default:
        return false;
    }
}

// Control+C, Control+V and Control+X come as their control characters.
void characterTyped(HWND hwnd, WPARAM character) {
    switch (character) {
    case VK_BACK:
        userDeletes(hwnd, true);
        return;
    // Subtracting '@' gives the control character of a letter: 'C' is 67 and '@' is 64, so
    // Control+C arrives as 3.
    case 'C' - '@':
        copySelection(hwnd);
        return;
    case 'V' - '@':
        paste(hwnd);
        return;
    case 'X' - '@':
        cutSelection(hwnd);
        return;
    default:
        break;
    }
    // Other control characters, such as Tab, Return and Escape, do not go into the text.
    if (character < ' ') return;
    const char typed = static_cast<char>(character);
    userReplaces(hwnd, std::string_view(&typed, 1));
}

void pressed(HWND hwnd, WPARAM keys, POINT point, bool doubleClick) {
    // Taking the focus notifies the parent through focusChanged, so the record is looked up
    // afterwards.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    const int position = positionAt(*edit, point.x);
    if (doubleClick) {
        // A double click puts the anchor at the start of the word and the caret at its end, so a
        // drag that follows extends from the word's start.
        const auto [start, end] = edit->text.wordAround(position);
        edit->text.select(start, end);
    } else {
        edit->text.moveCaret(position, (keys & MK_SHIFT) != 0);
    }
    edit->selecting = true;
    // The capture keeps mouse moves coming when the pointer leaves the field; dragged needs both
    // it and the selecting flag.
    SetCapture(hwnd);
    showChange(hwnd);
}

void dragged(HWND hwnd, POINT point) {
    const Edit* edit = edits().find(hwnd);
    if (edit == nullptr || !edit->selecting || GetCapture() != hwnd) return;
    // Extending keeps the anchor the press set, so the selection runs from there to the pointer.
    moveCaret(hwnd, positionAt(*edit, point.x), true);
}

void released(HWND hwnd) {
    Edit* edit = edits().find(hwnd);
    // Reached from the button, WM_CANCELMODE and the loss of focus; once the flag is cleared, a
    // further call does nothing.
    if (edit == nullptr || !edit->selecting) return;
    edit->selecting = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void focusChanged(HWND hwnd, bool focused) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return;
    edit->focused = focused;
    // Losing the focus ends a drag, so later mouse moves do not change the selection.
    if (!focused) released(hwnd);
    showChange(hwnd);
    notifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT copyText(const Edit& edit, WPARAM room, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    // Tested before the subtraction below, which would wrap round for a room of 0.
    if (buffer == nullptr || room == 0) return 0;
    // The room includes the terminating zero: with room for 5, "abcdefg" is copied as "abcd" and
    // the answer is 4.
    const std::size_t length = std::min<std::size_t>(edit.text.text().size(), room - 1u);
    std::memcpy(buffer, edit.text.text().data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT editMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Edit* edit = edits().find(hwnd);
    if (edit == nullptr) return 0;
    switch (message) {
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(edit->text.selectionStart()),
                        static_cast<WORD>(edit->text.selectionEnd()));
    case EM_SETSEL:
        setSelection(hwnd, lParam);
        return TRUE;
    case EM_GETMODIFY:
        return edit->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        edit->modified = wParam != FALSE;
        return 0;
    case EM_REPLACESEL:
        if (lParam != 0) userReplaces(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return 0;
    default: // EM_LIMITTEXT
        // 0 asks for the largest limit. A limit below the present length removes nothing; it just
        // leaves no room for more.
        edit->limit = wParam != 0 ? wParam : largestLimit;
        return 0;
    }
}

// Before WM_CREATE and after WM_NCDESTROY a window has no record, and the handlers called from
// here check for that.
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The text goes straight into the new record, not through setText, so creation sends no
        // EN_CHANGE.
        edits().create(hwnd).text.setText(creation->lpszName != nullptr ? creation->lpszName : "");
        return 0;
    }
    case WM_NCDESTROY:
        edits().destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the background in the parent's brush
    case WM_SETTEXT:
        setText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        if (const Edit* edit = edits().find(hwnd)) return copyText(*edit, wParam, lParam);
        return 0;
    case WM_GETTEXTLENGTH:
        if (const Edit* edit = edits().find(hwnd)) return edit->text.length();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focusChanged(hwnd, message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        // Enabling or disabling changes the text colour, which drawText picks at the next paint.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (keyPressed(hwnd, wParam)) return 0;
        break;
    case WM_CHAR:
        characterTyped(hwnd, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed(hwnd, wParam, pointOfParam(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        dragged(hwnd, pointOfParam(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        released(hwnd);
        return 0;
    case WM_CUT:
        cutSelection(hwnd);
        return 0;
    case WM_COPY:
        copySelection(hwnd);
        return 0;
    case WM_PASTE:
        paste(hwnd);
        return 0;
    case WM_CLEAR:
        // The check is needed because userDeletes without a selection would delete the next
        // character.
        if (const Edit* edit = edits().find(hwnd); edit != nullptr && edit->text.hasSelection()) {
            userDeletes(hwnd, false);
        }
        return 0;
    case WM_GETDLGCODE:
        // In a dialog the field asks for characters and arrow keys, and to have its text selected
        // when the keyboard brings the focus; Tab stays with the dialog.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
        return editMessage(hwnd, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void registerEditClass() {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double clicks would not
    // select words.
    registerControlClass("Edit", editProc, CS_DBLCLKS, IDC_IBEAM);
}

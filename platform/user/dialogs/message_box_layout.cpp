/*
 * Lays out a message box: the icon and the wrapped text on top, a centred row of buttons below,
 * and a size that holds both and the caption. Text is measured in pixels, but sizes are added up
 * in dialog units; the picture's positions are turned back into pixels because the box paints them
 * itself. The order in layOutMessageBox matters: placePicture leaves room for an icon only if it
 * is already set, and the buttons are placed from the picture's bottom edge and the final width.
 */
#include "user/dialogs/message_box_layout.h"

#include "user/dialogs/dialog_units.h"

#include "gdi/system_font.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>

namespace {

// Dialog units.
constexpr int margin = 8;
constexpr int iconGap = 8;    // between the icon and the text
constexpr int buttonsGap = 8; // between the text and the buttons
constexpr int bottomMargin = 6;
constexpr int buttonSpacing = 6;
constexpr int lineUnits = 8; // one line of the system font
constexpr int minimumButtonWidth = 40;
constexpr int buttonHeight = 14;

// The text points to a string literal, so it stays valid after the list of choices is gone.
struct ButtonChoice {
    int id;
    LPCSTR text;
};

// The order is both the order on the screen, from left to right, and the numbering that the
// default button's index in the style refers to.
std::vector<ButtonChoice> buttonsOf(UINT style) {
    constexpr ButtonChoice ok{IDOK, "OK"}, cancel{IDCANCEL, "Cancel"}, abort{IDABORT, "&Abort"},
        retry{IDRETRY, "&Retry"}, ignore{IDIGNORE, "&Ignore"}, yes{IDYES, "&Yes"}, no{IDNO, "&No"};
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

HICON iconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return LoadIcon(0, IDI_HAND);
    case MB_ICONQUESTION:
        return LoadIcon(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION:
        return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK:
        return LoadIcon(0, IDI_ASTERISK);
    default:
        return 0;
    }
}

int widthOf(std::string_view text) {
    return gdi::systemFont().textWidth(text);
}

// The longest start of the word that fits, at least one character.
std::size_t fittingPart(std::string_view word, int width) {
    // Starting at one keeps wrapParagraph's loop moving even when a single character is wider than
    // the line.
    std::size_t length = 1;
    while (length < word.size() && widthOf(word.substr(0, length + 1)) <= width)
        ++length;
    return length;
}

// Fills lines word by word and cuts a word only when it is too wide for a line of its own. Where
// five equally wide characters fit, "ab cdefghij" gives "ab", "cdefg" and "hij"; the rest of a cut
// word starts the next line, and later words may join it.
void wrapParagraph(std::string_view paragraph, int width, std::vector<std::string>& lines) {
    std::string line;
    // Kept apart from line being empty: a leading blank yields an empty first word, and the next
    // word must still be joined with a blank for the indent to survive.
    bool lineStarted = false;
    std::size_t start = 0;
    // The test includes the end itself, so a blank at the very end still yields its empty last
    // word and is kept. After the last word start is size + 1, which ends the loop.
    while (start <= paragraph.size()) {
        const std::size_t blank = std::min(paragraph.find(' ', start), paragraph.size());
        std::string_view word = paragraph.substr(start, blank - start);
        start = blank + 1;
        const std::string joined = lineStarted ? line + ' ' + std::string(word) : std::string(word);
        if (widthOf(joined) <= width) {
            line = joined;
            lineStarted = true;
            continue;
        }
        if (lineStarted) lines.push_back(line);
        while (widthOf(word) > width) {
            const std::size_t part = fittingPart(word, width);
            lines.emplace_back(word.substr(0, part));
            word.remove_prefix(part);
        }
        line = std::string(word);
        lineStarted = true;
    }
    // Also runs for an empty paragraph, which thus becomes one empty line and keeps the blank
    // lines of a message.
    lines.push_back(line);
}

int widestLine(const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, widthOf(line));
    return widest;
}

POINT pixelsAt(int x, int y) {
    const RECT place = dialogUnitsToPixels(x, y, 0, 0);
    return {place.left, place.top};
}

// All buttons are as wide as the widest label needs.
int buttonWidthFor(const std::vector<ButtonChoice>& choices) {
    int width = minimumButtonWidth;
    for (const ButtonChoice& choice : choices) {
        width = std::max(width, dialogWidthFor(widthOf(choice.text)) + 2 * margin);
    }
    return width;
}

std::vector<DialogItemTemplate> placeButtons(const std::vector<ButtonChoice>& choices,
                                             std::size_t defaultIndex, int width, int left,
                                             int top) {
    std::vector<DialogItemTemplate> buttons;
    int x = left;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        const DWORD group = i == 0 ? WS_GROUP : 0;
        buttons.push_back({"Button", choices[i].text, static_cast<WORD>(choices[i].id),
                           kind | group | WS_TABSTOP, x, top, width, buttonHeight});
        x += width + buttonSpacing;
    }
    return buttons;
}

// The icon at the top left and the text beside it, centred on the icon when it is shorter;
// answers the box (in dialog units) that the two take.
RECT placePicture(MessageBoxPicture& picture, std::string_view text) {
    const bool hasIcon = picture.icon != 0;
    const int iconWidth = hasIcon ? dialogWidthFor(GetSystemMetrics(SM_CXICON)) : 0;
    const int iconHeight = hasIcon ? dialogHeightFor(GetSystemMetrics(SM_CYICON)) : 0;
    const int textLeft = margin + (hasIcon ? iconWidth + iconGap : 0);
    // The text may take five eighths of the screen's width: 400 pixels of 640.
    picture.lines = wrapText(text, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
    const int textHeight = static_cast<int>(picture.lines.size()) * lineUnits;
    const int height = std::max(iconHeight, textHeight);
    // The shorter of the two is centred on the taller. An icon 16 units high beside three lines
    // (24 units) starts at 8 + (24 - 16) / 2 = 12, while the text starts at 8.
    picture.iconAt = pixelsAt(margin, margin + (height - iconHeight) / 2);
    picture.textAt = pixelsAt(textLeft, margin + (height - textHeight) / 2);
    picture.lineHeight = gdi::systemFont().metrics().tmHeight;
    // The right and bottom edges are counted from the box's own corner, left and top margins
    // included, so the caller adds only what follows them.
    return {margin, margin, textLeft + dialogWidthFor(widestLine(picture.lines)), margin + height};
}

} // namespace

// Splits at line feeds, dropping a carriage return before them, and wraps each paragraph to a
// width in pixels. The result has at least one line, even for empty text, and a line feed at the
// end adds an empty one.
std::vector<std::string> wrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrapParagraph(paragraph, width, lines);
        if (end == text.size()) return lines;
        start = end + 1;
    }
}

MessageBoxLayout layOutMessageBox(std::string_view text, std::string_view caption, UINT style) {
    MessageBoxLayout layout;
    layout.picture.icon = iconOf(style);
    const RECT picture = placePicture(layout.picture, text);

    const std::vector<ButtonChoice> choices = buttonsOf(style);
    const int buttonWidth = buttonWidthFor(choices);
    const int count = static_cast<int>(choices.size());
    const int rowWidth = count * buttonWidth + (count - 1) * buttonSpacing;
    const int captionWidth = dialogWidthFor(widthOf(caption) + 2 * GetSystemMetrics(SM_CXSIZE));
    layout.width = std::max({picture.right + margin, rowWidth + 2 * margin, captionWidth});
    // With a row of 86 units and a width of 103, the 17 left over are odd, so the width becomes
    // 104 and leaves 9 on either side.
    layout.width += (layout.width - rowWidth) % 2; // so that the buttons sit in the very middle

    const int buttonsTop = picture.bottom + buttonsGap;
    layout.height = buttonsTop + buttonHeight + bottomMargin;
    // The shift turns the style's default button bits into an index from 0. One beyond the row,
    // such as the third button of a Yes/No box, falls back to the first. The same index sets
    // defaultId, which gets the focus, and the button drawn as default, so the two agree.
    std::size_t defaultIndex = (style & MB_DEFMASK) >> 8;
    if (defaultIndex >= choices.size()) defaultIndex = 0;
    layout.defaultId = static_cast<WORD>(choices[defaultIndex].id);
    layout.buttons =
        placeButtons(choices, defaultIndex, buttonWidth, (layout.width - rowWidth) / 2, buttonsTop);
    return layout;
}

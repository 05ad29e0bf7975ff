/*
 * Holds a line of text and the two ends of its selection, an anchor and a caret that may lie in
 * either order. Positions coming in are clamped to the text, which the unchecked indexing relies
 * on. Typing and deleting both end in replaceSelection, which leaves anchor and caret together
 * behind what went in.
 */
#include "user/controls/edit_text.h"

#include <algorithm>

int EditText::selectionStart() const {
    return std::min(anchor_, caret_);
}

int EditText::selectionEnd() const {
    return std::max(anchor_, caret_);
}

std::string EditText::selectedText() const {
    return text_.substr(static_cast<std::size_t>(selectionStart()),
                        static_cast<std::size_t>(selectionEnd() - selectionStart()));
}

void EditText::setText(std::string_view text) {
    text_ = text;
    anchor_ = caret_ = 0;
}

void EditText::select(int anchor, int caret) {
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
}

void EditText::moveCaret(int position, bool extend) {
    caret_ = clamp(position);
    if (!extend) anchor_ = caret_;
}

std::size_t EditText::replaceSelection(std::string_view text, std::size_t limit) {
    const auto start = static_cast<std::size_t>(selectionStart());
    const auto selected = static_cast<std::size_t>(selectionEnd()) - start;
    const std::size_t kept = text_.size() - selected;
    // With a limit of 10, a text of 9 and 2 selected, 7 are kept and 3 may go in. Over the limit
    // there is no room, but the selection is still removed.
    const std::size_t room = limit > kept ? limit - kept : 0;
    const std::string_view taken = text.substr(0, std::min(room, text.size()));
    text_.replace(start, selected, taken);
    caret_ = anchor_ = static_cast<int>(start + taken.size());
    return taken.size();
}

bool EditText::deleteBackward() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        // Selecting the neighbouring character lets replaceSelection do the deleting.
        anchor_ = caret_ - 1;
    }
    replaceSelection({}, text_.size());
    return true;
}

bool EditText::deleteForward() {
    if (!hasSelection()) {
        if (caret_ == length()) return false;
        anchor_ = caret_ + 1;
    }
    replaceSelection({}, text_.size());
    return true;
}

int EditText::previousWordStart(int position) const {
    position = clamp(position);
    // Blanks before the position are skipped first: in "one two", 7 leads to 4 and 4 to 0.
    while (position > 0 && isBlank(position - 1))
        --position;
    while (position > 0 && !isBlank(position - 1))
        --position;
    return position;
}

int EditText::nextWordStart(int position) const {
    position = clamp(position);
    // In "one two", 0 leads to 4 and 4 to the end, 7.
    while (position < length() && !isBlank(position))
        ++position;
    while (position < length() && isBlank(position))
        ++position;
    return position;
}

std::pair<int, int> EditText::wordAround(int position) const {
    int start = clamp(position);
    // Just after a word this finds that word; between two blanks the range is empty.
    int end = start;
    while (start > 0 && !isBlank(start - 1))
        --start;
    while (end < length() && !isBlank(end))
        ++end;
    return {start, end};
}

int EditText::clamp(int position) const {
    return std::clamp(position, 0, length());
}

bool EditText::isBlank(int position) const {
    // The position must be below the length, so callers test that first.
    return text_[static_cast<std::size_t>(position)] == ' ';
}

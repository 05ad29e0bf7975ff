// The text of an edit field with its selection: the anchor where the selection began and the
// caret at its moving end. Positions lie between characters, from 0 to the length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

class EditText {
  public:
    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    int selectionStart() const;
    int selectionEnd() const;
    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const;

    // The whole text, with the caret at its start.
    void setText(std::string_view text);
    // Positions are kept within the text.
    void select(int anchor, int caret);
    // extend keeps the anchor (Shift held); otherwise the selection closes at the caret.
    void moveCaret(int position, bool extend);

    // Replaces the selection by as much of the text as the limit on the length leaves room for;
    // answers how many characters went in.
    std::size_t replaceSelection(std::string_view text, std::size_t limit);
    // Deletes the selection, or else the character before (Backspace) or after (Delete) the
    // caret; false when there was nothing to delete.
    bool deleteBackward();
    bool deleteForward();

    // Words are runs of characters other than blanks.
    int previousWordStart(int position) const;
    int nextWordStart(int position) const;
    std::pair<int, int> wordAround(int position) const;

  private:
    int clamp(int position) const;
    bool isBlank(int position) const;

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
};

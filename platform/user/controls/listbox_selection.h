// The extended selection of a list box: a press or a movement key starts a gesture from the
// selection as it was, and the gesture sets the range from its anchor to the caret, which
// follows the mouse or the keys.
//
//   plain            only the range (the item itself, the anchor moving with it)
//   Shift            only the range from the old anchor
//   Control          the selection as it was, the item toggled and made the anchor
//   Shift+Control    the selection as it was, with the range from the old anchor added
#pragma once

#include <vector>

struct SelectionGesture {
    std::vector<bool> base; // the selection outside the range
    int anchor = 0;
    bool state = true; // what the range becomes

    // The selection with the caret at item.
    std::vector<bool> selectionAt(int item) const;
};

SelectionGesture startGesture(const std::vector<bool>& selection, int anchor, int item, bool shift,
                              bool control);

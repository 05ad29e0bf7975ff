// The list box's record and what its window procedure (listbox.cpp) and its messages
// (listbox_messages.cpp) share.
#pragma once

#include "user/controls/listbox_item_data.h"
#include "user/controls/listbox_layout.h"
#include "user/controls/listbox_selection.h"

#include <optional>
#include <string>
#include <vector>

enum class SelectionKind { Single, Multiple, Extended };

// The items are kept column by column, so that a list of a million items stays small: their
// data (as runs of equal values), their strings (lists with strings only) and which are
// selected, a bit each.
struct ListBox {
    DWORD style = 0; // as created: a scroll bar hidden for want of a range is still its own
    ListItemData data;
    std::vector<std::string> texts;
    std::vector<bool> selected;
    int itemHeight = 1;
    int columnWidth = 1;
    int top = 0;
    int caret = 0;  // the item with the focus rectangle
    int anchor = 0; // where Shift ranges start
    bool focused = false;
    bool redraw = true;
    bool settingScrollBars = false;
    // A press of the left button, until its release.
    bool pressed = false;
    bool doubleClicked = false;
    std::optional<SelectionGesture> gesture;
    int wheelTurn = 0; // the part of a wheel step not yet used

    SelectionKind selectionKind() const;
    bool hasStrings() const;
    bool ownerDrawn() const;
    int count() const { return static_cast<int>(data.size()); }
    const std::vector<bool>& selection() const { return selected; }
};

// nullptr once the list box is gone.
ListBox* findListBox(HWND hwnd);
ListBoxLayout layoutOf(HWND hwnd, const ListBox& box);

// Makes the selection that and draws the items that changed (ODA_SELECT); true when any did.
bool changeSelection(HWND hwnd, const std::vector<bool>& selection);
// Moves the focus rectangle (ODA_FOCUS while the list has the focus).
void moveCaret(HWND hwnd, int caret);
// Scrolls so that the list starts at the column (or item) of index, within the limits.
void scrollTo(HWND hwnd, int index);
// After the items, the size or the column width changed: the scroll bars and the top index
// follow, and everything is drawn again.
void contentsChanged(HWND hwnd);

// The LB_ messages; answers LB_ERR for a message that is none of them.
LRESULT listBoxMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

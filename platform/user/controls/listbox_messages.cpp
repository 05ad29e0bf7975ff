// The LB_ messages of the list box. Indices travel in wParam as signed 32-bit numbers (in
// lParam for LB_SETSEL); every message that names a bad index answers LB_ERR.
#include "user/controls/listbox.h"

#include "user/windows/message_params.h"

#include <platform/controls.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>

namespace {

bool validIndex(const ListBox& box, int index) {
    return index >= 0 && index < box.count();
}

std::string textFrom(LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCSTR>(lParam);
    return text != nullptr ? std::string(text) : std::string();
}

// Where LB_ADDSTRING puts an item: in order for a sorted list of strings, else at the end.
int placeToAdd(const ListBox& box, LPARAM lParam) {
    if ((box.style & LBS_SORT) == 0 || !box.hasStrings()) return box.count();
    const std::string text = textFrom(lParam);
    const auto place = std::upper_bound(box.texts.begin(), box.texts.end(), text,
                                        [](const std::string& a, const std::string& b) {
                                            return lstrcmpi(a.c_str(), b.c_str()) < 0;
                                        });
    return static_cast<int>(place - box.texts.begin());
}

// Items after the change keep their caret and anchor.
void shiftMarks(ListBox& box, int from, int by) {
    if (box.caret >= from) box.caret = std::max(0, box.caret + by);
    if (box.anchor >= from) box.anchor = std::max(0, box.anchor + by);
}

// A list with strings keeps lParam's text and data 0; one without keeps lParam as the data.
LRESULT insertItem(HWND hwnd, ListBox& box, int index, LPARAM lParam) {
    if (index == -1) index = box.count();
    if (index < 0 || index > box.count()) return LB_ERR;
    const auto at = static_cast<std::size_t>(index);
    const bool strings = box.hasStrings();
    box.data.insert(at, strings ? 0 : static_cast<DWORD>(lParam));
    if (strings) box.texts.insert(box.texts.begin() + index, textFrom(lParam));
    box.selected.insert(box.selected.begin() + static_cast<std::ptrdiff_t>(at), false);
    if (box.count() > 1) shiftMarks(box, index, 1);
    contentsChanged(hwnd);
    return index;
}

LRESULT deleteItem(HWND hwnd, ListBox& box, int index) {
    if (!validIndex(box, index)) return LB_ERR;
    box.data.erase(static_cast<std::size_t>(index));
    if (box.hasStrings()) box.texts.erase(box.texts.begin() + index);
    box.selected.erase(box.selected.begin() + index);
    shiftMarks(box, index + 1, -1);
    const int left = box.count();
    contentsChanged(hwnd);
    return left;
}

// The room is taken at once, so that the items that follow need no growth of the arrays: a
// list of a million items is filled without holding its items twice while they move.
LRESULT initStorage(ListBox& box, WPARAM items) {
    const std::size_t room = box.data.size() + items;
    if (box.hasStrings()) box.texts.reserve(room);
    box.selected.reserve(room);
    return static_cast<LRESULT>(room);
}

void resetContent(HWND hwnd, ListBox& box) {
    // Given back, not only emptied: a list refilled with fewer items keeps no room for more.
    box.data.clear();
    std::vector<std::string>().swap(box.texts);
    std::vector<bool>().swap(box.selected);
    box.top = box.caret = box.anchor = 0;
    box.gesture.reset();
    contentsChanged(hwnd);
}

LRESULT setSelected(HWND hwnd, const ListBox& box, bool select, int index) {
    if (box.selectionKind() == SelectionKind::Single) return LB_ERR;
    if (index != -1 && !validIndex(box, index)) return LB_ERR;
    std::vector<bool> selection = box.selection();
    if (index == -1)
        selection.assign(selection.size(), select);
    else
        selection[static_cast<std::size_t>(index)] = select;
    changeSelection(hwnd, selection);
    return LB_OKAY;
}

LRESULT setCurrent(HWND hwnd, const ListBox& box, int index) {
    if (box.selectionKind() != SelectionKind::Single) return LB_ERR;
    std::vector<bool> selection(box.selected.size(), false);
    if (!validIndex(box, index)) {
        changeSelection(hwnd, selection);
        return LB_ERR;
    }
    selection[static_cast<std::size_t>(index)] = true;
    moveCaret(hwnd, index);
    changeSelection(hwnd, selection);
    if (const ListBox* after = findListBox(hwnd)) {
        scrollTo(hwnd, layoutOf(hwnd, *after).topShowing(index));
    }
    return index;
}

LRESULT currentItem(const ListBox& box) {
    if (box.count() == 0) return LB_ERR;
    if (box.selectionKind() != SelectionKind::Single) return box.caret;
    for (int i = 0; i < box.count(); ++i) {
        if (box.selected[static_cast<std::size_t>(i)]) return i;
    }
    return LB_ERR;
}

// A list without strings copies the item's data, as its text.
LRESULT copyText(const ListBox& box, int index, LPARAM lParam) {
    if (!validIndex(box, index) || lParam == 0) return LB_ERR;
    const auto item = static_cast<std::size_t>(index);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!box.hasStrings()) {
        const DWORD data = box.data.at(item);
        std::memcpy(buffer, &data, sizeof data);
        return sizeof(DWORD);
    }
    const std::string& text = box.texts[item];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT textLength(const ListBox& box, int index) {
    if (!validIndex(box, index)) return LB_ERR;
    if (!box.hasStrings()) return sizeof(DWORD);
    return static_cast<LRESULT>(box.texts[static_cast<std::size_t>(index)].size());
}

LRESULT selectedCount(const ListBox& box) {
    if (box.selectionKind() == SelectionKind::Single) return LB_ERR;
    return std::count(box.selected.begin(), box.selected.end(), true);
}

LRESULT selectedItems(const ListBox& box, WPARAM room, LPARAM lParam) {
    if (box.selectionKind() == SelectionKind::Single) return LB_ERR;
    auto* indices = reinterpret_cast<int*>(lParam);
    const auto wanted = static_cast<std::size_t>(room);
    std::size_t written = 0;
    for (std::size_t i = 0; i < box.selected.size() && written < wanted && indices != nullptr;
         ++i) {
        if (box.selected[i]) indices[written++] = static_cast<int>(i);
    }
    return static_cast<LRESULT>(written);
}

LRESULT setColumnWidth(HWND hwnd, ListBox& box, int width) {
    box.columnWidth = std::max(1, width);
    contentsChanged(hwnd);
    return LB_OKAY;
}

LRESULT itemRectangle(HWND hwnd, const ListBox& box, int index, LPARAM lParam) {
    if (!validIndex(box, index) || lParam == 0) return LB_ERR;
    *reinterpret_cast<RECT*>(lParam) = layoutOf(hwnd, box).itemRect(index);
    return LB_OKAY;
}

} // namespace

LRESULT listBoxMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return LB_ERR;
    const int index = signedIndex(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return insertItem(hwnd, *box, placeToAdd(*box, lParam), lParam);
    case LB_INSERTSTRING:
        return insertItem(hwnd, *box, index, lParam);
    case LB_DELETESTRING:
        return deleteItem(hwnd, *box, index);
    case LB_RESETCONTENT:
        resetContent(hwnd, *box);
        return LB_OKAY;
    case LB_SETSEL:
        return setSelected(hwnd, *box, wParam != FALSE, static_cast<int>(lParam));
    case LB_SETCURSEL:
        return setCurrent(hwnd, *box, index);
    case LB_GETSEL:
        if (!validIndex(*box, index)) return LB_ERR;
        return box->selected[static_cast<std::size_t>(index)] ? 1 : 0;
    case LB_GETCURSEL:
        return currentItem(*box);
    case LB_GETTEXT:
        return copyText(*box, index, lParam);
    case LB_GETTEXTLEN:
        return textLength(*box, index);
    case LB_GETCOUNT:
        return box->count();
    case LB_GETTOPINDEX:
        return box->top;
    case LB_GETSELCOUNT:
        return selectedCount(*box);
    case LB_GETSELITEMS:
        return selectedItems(*box, wParam, lParam);
    case LB_SETCOLUMNWIDTH:
        return setColumnWidth(hwnd, *box, static_cast<int>(wParam));
    case LB_SETTOPINDEX:
        if (!validIndex(*box, index)) return LB_ERR;
        scrollTo(hwnd, index);
        return LB_OKAY;
    case LB_GETITEMRECT:
        return itemRectangle(hwnd, *box, index, lParam);
    case LB_GETITEMDATA:
        if (!validIndex(*box, index)) return LB_ERR;
        return static_cast<LRESULT>(box->data.at(static_cast<std::size_t>(index)));
    case LB_SETITEMDATA:
        if (!validIndex(*box, index)) return LB_ERR;
        box->data.set(static_cast<std::size_t>(index), static_cast<DWORD>(lParam));
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return box->count() > 0 ? box->caret : LB_ERR;
    case LB_INITSTORAGE:
        return initStorage(*box, wParam);
    default:
        return LB_ERR;
    }
}

// The LB_ messages of the list box. Indices travel in wParam as signed 16-bit numbers (in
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

ListItem itemFrom(const ListBox& box, LPARAM lParam) {
    ListItem item;
    if (!box.hasStrings()) {
        item.data = static_cast<DWORD>(lParam);
    } else if (const auto* text = reinterpret_cast<LPCSTR>(lParam)) {
        item.text = text;
    }
    return item;
}

// Where LB_ADDSTRING puts an item: in order for a sorted list of strings, else at the end.
int placeToAdd(const ListBox& box, const ListItem& item) {
    if ((box.style & LBS_SORT) == 0 || !box.hasStrings()) return box.count();
    const auto place = std::upper_bound(box.items.begin(), box.items.end(), item,
                                        [](const ListItem& a, const ListItem& b) {
                                            return lstrcmpi(a.text.c_str(), b.text.c_str()) < 0;
                                        });
    return static_cast<int>(place - box.items.begin());
}

// Items after the change keep their caret and anchor.
void shiftMarks(ListBox& box, int from, int by) {
    if (box.caret >= from) box.caret = std::max(0, box.caret + by);
    if (box.anchor >= from) box.anchor = std::max(0, box.anchor + by);
}

LRESULT insertItem(HWND hwnd, ListBox& box, int index, LPARAM lParam) {
    if (index == -1) index = box.count();
    if (index < 0 || index > box.count()) return LB_ERR;
    box.items.insert(box.items.begin() + index, itemFrom(box, lParam));
    if (box.count() > 1) shiftMarks(box, index, 1);
    contentsChanged(hwnd);
    return index;
}

LRESULT deleteItem(HWND hwnd, ListBox& box, int index) {
    if (!validIndex(box, index)) return LB_ERR;
    box.items.erase(box.items.begin() + index);
    shiftMarks(box, index + 1, -1);
    const int left = box.count();
    contentsChanged(hwnd);
    return left;
}

void resetContent(HWND hwnd, ListBox& box) {
    box.items.clear();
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
    std::vector<bool> selection(box.items.size(), false);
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
        if (box.items[static_cast<std::size_t>(i)].selected) return i;
    }
    return LB_ERR;
}

// A list without strings copies the item's data, as its text.
LRESULT copyText(const ListBox& box, int index, LPARAM lParam) {
    if (!validIndex(box, index) || lParam == 0) return LB_ERR;
    const ListItem& item = box.items[static_cast<std::size_t>(index)];
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!box.hasStrings()) {
        std::memcpy(buffer, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

LRESULT textLength(const ListBox& box, int index) {
    if (!validIndex(box, index)) return LB_ERR;
    if (!box.hasStrings()) return sizeof(DWORD);
    return static_cast<LRESULT>(box.items[static_cast<std::size_t>(index)].text.size());
}

LRESULT selectedCount(const ListBox& box) {
    if (box.selectionKind() == SelectionKind::Single) return LB_ERR;
    return std::count_if(box.items.begin(), box.items.end(),
                         [](const ListItem& item) { return item.selected; });
}

LRESULT selectedItems(const ListBox& box, int room, LPARAM lParam) {
    if (box.selectionKind() == SelectionKind::Single) return LB_ERR;
    auto* indices = reinterpret_cast<WORD*>(lParam);
    int written = 0;
    for (int i = 0; i < box.count() && written < room && indices != nullptr; ++i) {
        if (box.items[static_cast<std::size_t>(i)].selected)
            indices[written++] = static_cast<WORD>(i);
    }
    return written;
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
    const int index = signedWord(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return insertItem(hwnd, *box, placeToAdd(*box, itemFrom(*box, lParam)), lParam);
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
        return box->items[static_cast<std::size_t>(index)].selected ? 1 : 0;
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
        return setColumnWidth(hwnd, *box, wParam);
    case LB_SETTOPINDEX:
        if (!validIndex(*box, index)) return LB_ERR;
        scrollTo(hwnd, index);
        return LB_OKAY;
    case LB_GETITEMRECT:
        return itemRectangle(hwnd, *box, index, lParam);
    case LB_GETITEMDATA:
        if (!validIndex(*box, index)) return LB_ERR;
        return static_cast<LRESULT>(box->items[static_cast<std::size_t>(index)].data);
    case LB_SETITEMDATA:
        if (!validIndex(*box, index)) return LB_ERR;
        box->items[static_cast<std::size_t>(index)].data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return box->count() > 0 ? box->caret : LB_ERR;
    default:
        return LB_ERR;
    }
}

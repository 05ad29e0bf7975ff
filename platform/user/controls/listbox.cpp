// The "ListBox" class: items drawn by the list (strings) or by its parent (owner-drawn), in
// one column scrolled up and down or in columns scrolled sideways; one item selected, or
// several with the extended selection of listbox_selection.h.
#include "user/controls/listbox.h"

#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_parent.h"
#include "user/controls/control_store.h"
#include "user/painting/painting.h"
#include "user/windows/message_params.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>

namespace {

// One store for all list boxes; code outside this namespace reaches it through findListBox.
ControlStore<ListBox>& listBoxes() {
    static ControlStore<ListBox> boxes;
    return boxes;
}

// --- Drawing items -------------------------------------------------------------------------------

UINT itemState(HWND hwnd, const ListBox& box, int index) {
    UINT state = 0;
    if (box.selected[static_cast<std::size_t>(index)]) state |= ODS_SELECTED;
    // The caret exists without the focus too, but its frame shows only while the list has the
    // focus.
    if (box.focused && index == box.caret) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
    return state;
}

void drawTextItem(HDC dc, HBRUSH background, const std::string& text, const RECT& rect,
                  UINT state) {
    COLORREF colour = GetTextColor(dc);
    if ((state & ODS_SELECTED) != 0) {
        fillWithSystemColour(dc, rect, COLOR_HIGHLIGHT);
        // SetTextColor answers the colour it replaces, so in both branches the variable holds the
        // colour to restore below.
        colour = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &rect, background);
    }
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()));
    SetTextColor(dc, colour);
    // DrawFocusRect inverts, so a second call would remove the frame; the item's background has
    // just been filled, so one call shows it.
    if ((state & ODS_FOCUS) != 0) DrawFocusRect(dc, &rect);
}

// A list with strings draws the whole item for every action; an owner-drawn one asks its
// parent.
void drawItem(HWND hwnd, HDC dc, HBRUSH background, int index, UINT action) {
    // The record is looked up for each item, because drawing the previous one may have run the
    // parent's code. The index is tested for the same reason: the parent may have removed items.
    const ListBox* box = findListBox(hwnd);
    if (box == nullptr || index < 0 || index >= box->count()) return;
    const RECT rect = layoutOf(hwnd, *box).itemRect(index);
    const UINT state = itemState(hwnd, *box, index);
    const auto item = static_cast<std::size_t>(index);
    if (!box->ownerDrawn()) {
        drawTextItem(dc, background, box->texts[item], rect, state);
        return;
    }
    // Everything the parent needs is gathered before sending; the record is not touched after the
    // parent has run.
    const DWORD data = box->data.at(item);
    DRAWITEMSTRUCT record{
        ODT_LISTBOX, GetWindowWord(hwnd, GWW_ID), index, action, state, hwnd, dc, rect, data};
    sendOwnerDrawRecord(hwnd, WM_DRAWITEM, &record);
}

// A change of one item drawn at once, in a device context clipped to the item.
void drawItemChange(HWND hwnd, int index, UINT action) {
    const ListBox* box = findListBox(hwnd);
    // While redrawing is off nothing is drawn here; switching it on again repaints the list
    // through contentsChanged.
    if (box == nullptr || !box->redraw || !IsWindowVisible(hwnd)) return;
    const ListBoxLayout layout = layoutOf(hwnd, *box);
    if (!layout.shows(index)) return;
    const HDC dc = clientDCClippedTo(hwnd, layout.itemRect(index));
    RECT visible;
    // If the item is wholly covered or clipped away, the parent is asked neither for colours nor
    // to draw.
    if (GetClipBox(dc, &visible) != NULLREGION) {
        const HBRUSH background = controlColours(hwnd, dc, CTLCOLOR_LISTBOX);
        drawItem(hwnd, dc, background, index, action);
    }
    ReleaseDC(hwnd, dc);
}

// The background is painted in the parent's brush first, so whole items are drawn on an
// erased background.
void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    // The parent answers this request, so the record is looked up after it.
    const HBRUSH background = controlColours(hwnd, dc, CTLCOLOR_LISTBOX);
    FillRect(dc, &paint.rcPaint, background);
    if (const ListBox* box = findListBox(hwnd)) {
        const ListBoxLayout layout = layoutOf(hwnd, *box);
        // The layout is a copy taken before the first item is drawn. Should the parent remove
        // items meanwhile, drawItem finds their indexes out of range and skips them.
        for (int index = layout.top; layout.shows(index); ++index) {
            const RECT rect = layout.itemRect(index);
            RECT common;
            if (IntersectRect(&common, &rect, &paint.rcPaint)) {
                drawItem(hwnd, dc, background, index, ODA_DRAWENTIRE);
            }
        }
    }
    EndPaint(hwnd, &paint);
}

// --- Scrolling -----------------------------------------------------------------------------------

// The bar that scrolls the list: sideways for columns, up and down for one column.
int scrollBarOf(const ListBox& box) {
    // -1 means the window style has no bar in the direction this list scrolls; callers then leave
    // the scroll bars alone.
    if ((box.style & LBS_MULTICOLUMN) != 0) return (box.style & WS_HSCROLL) != 0 ? SB_HORZ : -1;
    return (box.style & WS_VSCROLL) != 0 ? SB_VERT : -1;
}

// Columns count as one step of a multi-column list's bar.
int scrollUnit(const ListBoxLayout& layout) {
    // With 10 rows to a column, a list whose top item is 30 stands at bar position 3.
    return layout.multiColumn ? layout.rows() : 1;
}

bool sameSize(const RECT& a, const RECT& b) {
    return a.right == b.right && a.bottom == b.bottom;
}

// Showing or hiding the bar changes the client area and so the rows; a second round settles
// it, since a bar added for want of room still has no room without it.
void updateScrollBars(HWND hwnd) {
    ListBox* box = findListBox(hwnd);
    // Showing or hiding the bar can send WM_SIZE, which comes back here through sized and
    // contentsChanged; the flag stops that inner call.
    if (box == nullptr || !box->redraw || box->settingScrollBars) return;
    const int bar = scrollBarOf(*box);
    if (bar < 0) return;
    box->settingScrollBars = true;
    // A round that leaves the client area unchanged ends the loop, and three are the most, so a
    // bar that keeps changing the layout cannot hold it here.
    for (int round = 0; round < 3 && box != nullptr; ++round) {
        RECT before;
        GetClientRect(hwnd, &before);
        const ListBoxLayout layout = layoutOf(hwnd, *box);
        box->top = layout.alignedTop(box->top);
        // The range counts in scroll units: a greatest top of 20 with 10 rows gives 0 to 2. When
        // everything fits the range is 0 to 0, which hides the bar.
        SetScrollRange(hwnd, bar, 0, layout.maxTop() / scrollUnit(layout), TRUE);
        // Looked up again, since the change of size may have run other code that destroyed the
        // list.
        box = findListBox(hwnd);
        RECT after;
        GetClientRect(hwnd, &after);
        if (sameSize(before, after)) break;
    }
    if (box == nullptr) return;
    // The last round may have changed the client area, so the top and the bar's position come from
    // a fresh layout.
    const ListBoxLayout layout = layoutOf(hwnd, *box);
    box->top = layout.alignedTop(box->top);
    SetScrollPos(hwnd, bar, box->top / scrollUnit(layout), TRUE);
    box->settingScrollBars = false;
}

void scrollBy(HWND hwnd, WPARAM code, int thumb, bool horizontal) {
    const ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    const ListBoxLayout layout = layoutOf(hwnd, *box);
    // A message from the bar of the other direction is ignored.
    if (horizontal != layout.multiColumn) return;
    const int unit = scrollUnit(layout);
    // A page in a single column keeps one row of the old view: 10 rows move by 9. Columns move by
    // as many as are shown.
    const int page =
        layout.multiColumn ? layout.columnsShown() * unit : std::max(1, layout.rows() - 1);
    switch (code) {
    case SB_LINEUP:
        // Targets are not bounded here, so they may lie before the first item; scrollTo passes
        // each through alignedTop.
        scrollTo(hwnd, box->top - unit);
        break;
    case SB_LINEDOWN:
        scrollTo(hwnd, box->top + unit);
        break;
    case SB_PAGEUP:
        scrollTo(hwnd, box->top - page);
        break;
    case SB_PAGEDOWN:
        scrollTo(hwnd, box->top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The bar counts units and scrollTo wants an item: position 3 with 10 rows to a column is
        // item 30.
        scrollTo(hwnd, thumb * unit);
        break;
    case SB_TOP:
        scrollTo(hwnd, 0);
        break;
    case SB_BOTTOM:
        scrollTo(hwnd, layout.maxTop());
        break;
    default:
        break;
    }
}

// A wheel step scrolls a column, or three items of a single column.
void wheelTurned(HWND hwnd, WPARAM turn) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    // Small turns add up until they make a whole step. With a WHEEL_DELTA of 120, three turns of
    // 50 give one step and leave 30; the division rounds towards zero, so turns the other way work
    // alike.
    box->wheelTurn += signedWord(turn);
    const int steps = box->wheelTurn / WHEEL_DELTA;
    box->wheelTurn -= steps * WHEEL_DELTA;
    const ListBoxLayout layout = layoutOf(hwnd, *box);
    const int step = layout.multiColumn ? layout.rows() : 3;
    // A positive turn goes towards the start of the list, hence the minus.
    if (steps != 0) scrollTo(hwnd, box->top - steps * step);
}

void showItem(HWND hwnd, int index) {
    const ListBox* box = findListBox(hwnd);
    if (box != nullptr) scrollTo(hwnd, layoutOf(hwnd, *box).topShowing(index));
}

// --- The user's selection ------------------------------------------------------------------------

void tellSelectionChanged(HWND hwnd) {
    const ListBox* box = findListBox(hwnd);
    if (box != nullptr && (box->style & LBS_NOTIFY) != 0) notifyParent(hwnd, LBN_SELCHANGE);
}

// The index must be that of an existing item; callers have found it by hit testing or checked that
// the list is not empty.
std::vector<bool> onlyItem(const ListBox& box, int index) {
    std::vector<bool> selection(box.selected.size(), false);
    selection[static_cast<std::size_t>(index)] = true;
    return selection;
}

void userSelects(HWND hwnd, int caret, const std::vector<bool>& selection) {
    // The caret moves first, so items redrawn for the selection already show the frame in its new
    // place. The parent hears last, and not at all when the selection stayed the same.
    moveCaret(hwnd, caret);
    if (changeSelection(hwnd, selection)) tellSelectionChanged(hwnd);
}

bool keyHeld(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// What a press, a key or Space does to the selection with the caret going to item.
std::optional<std::vector<bool>> selectionFor(ListBox& box, int item, bool shift, bool control,
                                              bool toggles) {
    switch (box.selectionKind()) {
    case SelectionKind::Extended:
        // The gesture stays in the record so that dragged can work out the selection anew for each
        // item under the pointer; its anchor is kept for a later Shift.
        box.gesture = startGesture(box.selection(), box.anchor, item, shift, control);
        box.anchor = box.gesture->anchor;
        return box.gesture->selectionAt(item);
    case SelectionKind::Multiple: {
        // In such a list a movement key leaves the selection alone; a press or Space flips the one
        // item.
        if (!toggles) return std::nullopt;
        std::vector<bool> selection = box.selection();
        selection[static_cast<std::size_t>(item)] = !selection[static_cast<std::size_t>(item)];
        return selection;
    }
    case SelectionKind::Single:
        break;
    }
    return onlyItem(box, item);
}

void pressed(HWND hwnd, WPARAM keys, POINT point, bool doubleClick) {
    // The focus change notifies the parent, so the record is looked up afterwards.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    // Set before the hit test: a press beside the items still holds the mouse, and dragging onto
    // an item can then select it.
    box->pressed = true;
    box->doubleClicked = doubleClick;
    SetCapture(hwnd);
    const int item = layoutOf(hwnd, *box).itemAt(point);
    if (item < 0) return;
    const auto selection =
        selectionFor(*box, item, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true);
    if (selection) userSelects(hwnd, item, *selection);
}

// The mouse held down over the list, or beyond it: beyond, the list scrolls towards it.
void dragged(HWND hwnd, POINT point) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr || !box->pressed) return;
    // Something else has taken the mouse, so the press is over although no button-up arrived.
    if (GetCapture() != hwnd) {
        box->pressed = false;
        return;
    }
    ListBoxLayout layout = layoutOf(hwnd, *box);
    const int unit = scrollUnit(layout);
    // Each mouse message beyond an edge scrolls one unit: a row in a single column, a whole column
    // sideways in several.
    const int across = layout.multiColumn ? point.x : point.y;
    const int extent = layout.multiColumn ? layout.width : layout.height;
    if (across < 0)
        scrollTo(hwnd, box->top - unit);
    else if (across >= extent)
        scrollTo(hwnd, box->top + unit);
    // Scrolling may have run other code, so the record is fetched again. A multiple selection
    // scrolls while dragging but does not change, or items passed over would flip.
    if ((box = findListBox(hwnd)) == nullptr || box->selectionKind() == SelectionKind::Multiple) {
        return;
    }
    // Taken again because scrolling has changed the top item.
    layout = layoutOf(hwnd, *box);
    // The point is pulled back inside, so a pointer beyond the list selects at its edge. The inner
    // max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const POINT inside{std::clamp(point.x, 0, std::max(0, layout.width - 1)),
                       std::clamp(point.y, 0, std::max(0, layout.height - 1))};
    const int item = layout.itemAt(inside);
    if (item < 0) return;
    // Without a gesture, as in a single selection, the item under the pointer becomes the only one
    // selected.
    userSelects(hwnd, item, box->gesture ? box->gesture->selectionAt(item) : onlyItem(*box, item));
}

void released(HWND hwnd) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr || !box->pressed) return;
    box->pressed = false;
    // The drag ends here, but the anchor stays in the record for the next press with Shift.
    box->gesture.reset();
    const bool doubleClicked = box->doubleClicked;
    if (GetCapture() == hwnd) ReleaseCapture();
    // Sent after the press is fully undone, because a parent may well destroy the list on a double
    // click.
    if (doubleClicked && (box->style & LBS_NOTIFY) != 0) notifyParent(hwnd, LBN_DBLCLK);
}

// Movement keys move the caret and select as a press there would (Control alone moves only
// the caret of an extended selection); Space selects at the caret.
bool keyPressed(HWND hwnd, WPARAM key) {
    ListBox* box = findListBox(hwnd);
    // With no items the caret still stands at 0, which names nothing, so no key is used.
    if (box == nullptr || box->count() == 0) return false;
    const bool shift = keyHeld(VK_SHIFT);
    const bool control = keyHeld(VK_CONTROL);
    const bool space = key == VK_SPACE;
    const int caret = space ? box->caret : layoutOf(hwnd, *box).caretAfterKey(box->caret, key);
    // A negative answer leaves the key to DefWindowProc.
    if (caret < 0) return false;
    // The list scrolls before the caret and selection change, so that the changed items are drawn
    // where they end up.
    showItem(hwnd, caret);
    if ((box = findListBox(hwnd)) == nullptr) return true;
    const bool caretOnly =
        !space && control && !shift && box->selectionKind() == SelectionKind::Extended;
    const auto selection =
        caretOnly ? std::nullopt : selectionFor(*box, caret, shift, control, space);
    // A key has no drag to follow, so the gesture begun by selectionFor ends at once; the
    // selection was already computed and the anchor remains.
    box->gesture.reset();
    if (selection)
        userSelects(hwnd, caret, *selection);
    else
        moveCaret(hwnd, caret);
    return true;
}

// --- Focus, size, creation -----------------------------------------------------------------------

void focusChanged(HWND hwnd, bool focused) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    // Set before drawing, since itemState reads it to decide whether the caret's item gets its
    // frame.
    box->focused = focused;
    if (box->count() > 0) drawItemChange(hwnd, box->caret, ODA_FOCUS);
    // Unlike selection changes, these go out whether or not the list has LBS_NOTIFY.
    notifyParent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

// Without LBS_NOINTEGRALHEIGHT the list shrinks to whole rows; true when it moved itself.
bool keepWholeRows(HWND hwnd, const ListBox& box) {
    RECT client;
    GetClientRect(hwnd, &client);
    // A client height of 100 with rows of 16 leaves 4 to spare, and the window is made 4 lower. A
    // list lower than one row keeps its size.
    const int spare = client.bottom % box.itemHeight;
    if ((box.style & LBS_NOINTEGRALHEIGHT) != 0 || spare == 0 || client.bottom < box.itemHeight) {
        return false;
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    POINT corner{rect.left, rect.top};
    // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
    // answers in screen coordinates.
    if ((box.style & WS_CHILD) != 0) ScreenToClient(GetParent(hwnd), &corner);
    MoveWindow(hwnd, corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top - spare,
               TRUE);
    return true;
}

void sized(HWND hwnd) {
    const ListBox* box = findListBox(hwnd);
    // After a shrink, the WM_SIZE sent by MoveWindow has already come through here with whole rows
    // and updated the contents, so the outer call stops.
    if (box == nullptr || keepWholeRows(hwnd, *box)) return;
    contentsChanged(hwnd);
}

void redrawSwitched(HWND hwnd, bool on) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    // Turning redraw off just sets the flag; changes made meanwhile show up together when it is
    // turned on.
    box->redraw = on;
    if (on) contentsChanged(hwnd);
}

// The parent gives an owner-drawn list its item height once, at its creation.
void measureItems(HWND hwnd) {
    ListBox* box = findListBox(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // The text height goes in as the default, so a parent that does not fill in the height leaves
    // a usable one.
    MEASUREITEMSTRUCT record{ODT_LISTBOX,
                             GetWindowWord(hwnd, GWW_ID),
                             0,
                             static_cast<UINT>(client.right),
                             static_cast<UINT>(box->itemHeight),
                             0};
    sendOwnerDrawRecord(hwnd, WM_MEASUREITEM, &record);
    // The parent's code has run, so the record is fetched again. A height of 0 is not taken:
    // keepWholeRows divides by it.
    if ((box = findListBox(hwnd)) != nullptr && record.itemHeight > 0) {
        box->itemHeight = static_cast<int>(record.itemHeight);
    }
}

void created(HWND hwnd, const CREATESTRUCT& creation) {
    ListBox& box = listBoxes().create(hwnd);
    // The selection kind, owner drawing and layout are read from this copy, so it is set before
    // they are asked.
    box.style = static_cast<DWORD>(creation.style);
    const HDC dc = GetDC(hwnd);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(hwnd, dc);
    // At least 1, because the layout and keepWholeRows divide the height into rows.
    box.itemHeight = std::max(1, metrics.tmHeight);
    box.columnWidth = 15 * metrics.tmAveCharWidth;
    // Last, because it needs the style and the default height, and because the parent may destroy
    // the list during it; the reference is not used afterwards.
    if (box.ownerDrawn()) measureItems(hwnd);
}

LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= LB_ADDSTRING && message <= LB_INITSTORAGE) {
        return listBoxMessage(hwnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_CREATE:
        created(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_NCDESTROY:
        listBoxes().destroy(hwnd);
        break;
    case WM_SIZE:
        sized(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the background with the parent's brush
    case WM_SETREDRAW:
        // DefWindowProc goes first: it makes the window visible again when redraw is turned on,
        // and the repaint that redrawSwitched asks for would be lost on a hidden window.
        DefWindowProc(hwnd, message, wParam, lParam);
        redrawSwitched(hwnd, wParam != FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focusChanged(hwnd, message == WM_SETFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed(hwnd, wParam, pointOfParam(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        dragged(hwnd, pointOfParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        released(hwnd);
        return 0;
    case WM_CANCELMODE:
        // Cleared before released runs, so a cancelled double click does not send LBN_DBLCLK.
        if (ListBox* box = findListBox(hwnd)) box->doubleClicked = false;
        released(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (keyPressed(hwnd, wParam)) return 0;
        break;
    case WM_MOUSEWHEEL:
        wheelTurned(hwnd, wParam);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scrollBy(hwnd, wParam, GET_WM_SCROLL_POS(lParam), message == WM_HSCROLL);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog the list asks for the arrow keys and characters, which would otherwise move
        // between the controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

SelectionKind ListBox::selectionKind() const {
    // With both styles set, the extended selection wins.
    if ((style & LBS_EXTENDEDSEL) != 0) return SelectionKind::Extended;
    return (style & LBS_MULTIPLESEL) != 0 ? SelectionKind::Multiple : SelectionKind::Single;
}

bool ListBox::ownerDrawn() const {
    return (style & LBS_OWNERDRAWFIXED) != 0;
}

bool ListBox::hasStrings() const {
    // A list that draws its own items needs their strings, whatever LBS_HASSTRINGS says.
    return !ownerDrawn() || (style & LBS_HASSTRINGS) != 0;
}

ListBox* findListBox(HWND hwnd) {
    return listBoxes().find(hwnd);
}

// A snapshot of the client area and the record. It does not follow later changes, so it is taken
// again after scrolling, resizing or a change of the items.
ListBoxLayout layoutOf(HWND hwnd, const ListBox& box) {
    RECT client;
    GetClientRect(hwnd, &client);
    ListBoxLayout layout;
    layout.width = client.right;
    layout.height = client.bottom;
    layout.itemHeight = box.itemHeight;
    layout.columnWidth = box.columnWidth;
    layout.multiColumn = (box.style & LBS_MULTICOLUMN) != 0;
    layout.count = box.count();
    layout.top = box.top;
    return layout;
}

bool changeSelection(HWND hwnd, const std::vector<bool>& selection) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return false;
    std::vector<int> changed;
    // The shorter length is used, so a selection computed for another number of items does not
    // reach past the end.
    const std::size_t count = std::min(selection.size(), box->selected.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (box->selected[i] == selection[i]) continue;
        box->selected[i] = selection[i];
        changed.push_back(static_cast<int>(i));
    }
    // Drawing waits until all flags are set, as it can run the parent's code; from here on the
    // record is not used. Going from item 0 selected to item 2 selected redraws those two and
    // answers true.
    for (int index : changed)
        drawItemChange(hwnd, index, ODA_SELECT);
    return !changed.empty();
}

void moveCaret(HWND hwnd, int caret) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr || caret == box->caret) return;
    const int previous = box->caret;
    // Stored before drawing, so the previous item is drawn without the frame and the new one with
    // it.
    box->caret = caret;
    if (!box->focused) return;
    drawItemChange(hwnd, previous, ODA_FOCUS);
    drawItemChange(hwnd, caret, ODA_FOCUS);
}

void scrollTo(HWND hwnd, int index) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    const ListBoxLayout layout = layoutOf(hwnd, *box);
    const int top = layout.alignedTop(index);
    // Comparing the aligned top avoids a repaint when the list already stands at its limit.
    if (top == box->top) return;
    box->top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
    const int bar = scrollBarOf(*box);
    // With redraw off the bar is left behind; updateScrollBars sets its position when redraw comes
    // back.
    if (bar >= 0 && box->redraw) SetScrollPos(hwnd, bar, top / scrollUnit(layout), TRUE);
}

void contentsChanged(HWND hwnd) {
    ListBox* box = findListBox(hwnd);
    if (box == nullptr) return;
    // In an empty list caret and anchor rest at 0, so a caret of 0 does not prove that an item
    // exists.
    const int last = std::max(0, box->count() - 1);
    box->caret = std::clamp(box->caret, 0, last);
    box->anchor = std::clamp(box->anchor, 0, last);
    box->top = layoutOf(hwnd, *box).alignedTop(box->top);
    // The indexes above are corrected even with redraw off, so that the messages in between work
    // on valid ones.
    if (!box->redraw) return;
    invalidateEverything(hwnd);
    // Comes last because it can change the window's size and run other code; the record is not
    // used after it.
    updateScrollBars(hwnd);
}

void registerListBoxClass() {
    // CS_DBLCLKS makes the window receive WM_LBUTTONDBLCLK, which LBN_DBLCLK depends on.
    registerControlClass("ListBox", listBoxProc, CS_DBLCLKS, IDC_ARROW);
}

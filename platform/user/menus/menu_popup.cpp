/*
 * Shows a menu as a bordered popup window, with one item highlighted at a time. A popup's own
 * state is two window words, the menu handle and the selected position; the items are read from
 * the menu's record. The layout is worked out anew for opening, painting and hit testing, so
 * changed items show at the next paint, though the window keeps the size it was opened with. The
 * class must be registered before the first popup is opened.
 */
#include "user/menus/menu_popup.h"

#include "user/menus/menu_table.h"
#include "user/menus/menu_text.h"
#include "user/windows/window_class.h"

#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>

namespace {

constexpr LPCSTR popupClass = "#32768";
// The window words: the menu, and the selected position (0xFFFF for none).
constexpr int menuWord = 0;
// Offsets are in bytes and a word takes two, so the two words fill exactly the four extra bytes
// that registerPopupMenuClass asks for.
constexpr int selectionWord = 2;
constexpr WORD noSelection = 0xFFFF;

// The columns: check mark, label, accelerator name, submenu arrow.
constexpr int checkColumn = 16;
constexpr int columnGap = 16;
constexpr int arrowColumn = 16;
constexpr int separatorHeight = 8;
constexpr int textTop = 2;

// The cells run parallel to the menu's items, separators included, so one index serves both.
struct PopupLayout {
    std::vector<RECT> cells; // client coordinates
    int acceleratorX = 0;
    int width = 0;
    int height = 0;
};

int rowHeight(const MenuItem& item) {
    return item.isSeparator() ? separatorHeight : GetSystemMetrics(SM_CYMENU);
}

PopupLayout layOutPopup(const Menu& menu) {
    // Both widths must be known before any cell is made, because each cell spans the whole popup.
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuItem& item : menu.items) {
        const MenuLabel label = parseMenuLabel(item.text);
        labelWidth = std::max(labelWidth, menuTextWidth(label.text));
        acceleratorWidth = std::max(acceleratorWidth, menuTextWidth(label.accelerator));
    }
    PopupLayout layout;
    // With the widest label 60 and the widest accelerator 40, accelerators start at 16 + 60 + 16 =
    // 92 and the popup is 92 + 40 + 16 = 148 wide. Without accelerators the gap goes too, and the
    // width is 92.
    layout.acceleratorX = checkColumn + labelWidth + (acceleratorWidth > 0 ? columnGap : 0);
    layout.width = layout.acceleratorX + acceleratorWidth + arrowColumn;
    for (const MenuItem& item : menu.items) {
        const int height = rowHeight(item);
        layout.cells.push_back({0, layout.height, layout.width, layout.height + height});
        layout.height += height;
    }
    return layout;
}

const Menu* menuOfWindow(HWND popup) {
    return findMenu(popupMenuOf(popup));
}

void fill(HDC dc, const RECT& rect, int colourIndex) {
    FillRect(dc, &rect, static_cast<HBRUSH>(colourIndex + 1));
}

// Small pictures drawn in the text colour, one character per pixel.
void drawPattern(HDC dc, int x, int y, std::initializer_list<const char*> rows, int colourIndex) {
    for (const char* row : rows) {
        for (int column = 0; row[column] != '\0'; ++column) {
            // Only '#' is painted; other characters leave the ground, highlighted or not, showing
            // through.
            if (row[column] == '#') fill(dc, {x + column, y, x + column + 1, y + 1}, colourIndex);
        }
        ++y;
    }
}

void drawCheckMark(HDC dc, const RECT& cell, int colourIndex) {
    const int y = (cell.top + cell.bottom) / 2 - 4;
    drawPattern(dc, cell.left + 4, y,
                {"......##", ".....##.", "##..##..", ".####...", "..##....", "..#....."},
                colourIndex);
}

void drawSubmenuArrow(HDC dc, const RECT& cell, int colourIndex) {
    const int y = (cell.top + cell.bottom) / 2 - 3;
    drawPattern(dc, cell.right - arrowColumn + 5, y,
                {"#...", "##..", "###.", "####", "###.", "##..", "#..."}, colourIndex);
}

int textColour(const MenuItem& item, bool selected) {
    if ((item.flags & MF_GRAYED) != 0) return COLOR_GRAYTEXT;
    return selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
}

void paintItem(HDC dc, const MenuItem& item, const RECT& cell, int acceleratorX, bool selected) {
    // Separators return before the highlight, so they look the same whether selected or not.
    if (item.isSeparator()) {
        const int middle = (cell.top + cell.bottom) / 2;
        fill(dc, {cell.left, middle, cell.right, middle + 1}, COLOR_MENUTEXT);
        return;
    }
    if (selected) fill(dc, cell, COLOR_HIGHLIGHT);
    const int colour = textColour(item, selected);
    SetTextColor(dc, GetSysColor(colour));
    const MenuLabel label = parseMenuLabel(item.text);
    drawMenuLabel(dc, cell.left + checkColumn, cell.top + textTop, label);
    // The accelerator is wrapped in a label of its own so that drawMenuLabel can draw it in its
    // column.
    MenuLabel accelerator;
    accelerator.text = label.accelerator;
    drawMenuLabel(dc, cell.left + acceleratorX, cell.top + textTop, accelerator);
    if ((item.flags & MF_CHECKED) != 0) drawCheckMark(dc, cell, colour);
    if (item.isPopup()) drawSubmenuArrow(dc, cell, colour);
}

void paintPopup(HWND popup) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even when the menu is stale; without them the window would stay
    // invalid and WM_PAINT would keep coming.
    const HDC dc = BeginPaint(popup, &paint);
    if (const Menu* menu = menuOfWindow(popup)) {
        const PopupLayout layout = layOutPopup(*menu);
        const int selected = popupSelection(popup);
        RECT client;
        GetClientRect(popup, &client);
        fill(dc, client, COLOR_MENU);
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            paintItem(dc, menu->items[i], layout.cells[i], layout.acceleratorX,
                      static_cast<int>(i) == selected);
        }
    }
    EndPaint(popup, &paint);
}

LRESULT popupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paintPopup(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE; // the window being worked on keeps the activation
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Where a popup of that size goes: below the anchor, or beside it; flipped to the other side
// when there is no room, and kept on the screen.
POINT placeOnScreen(int width, int height, const RECT& anchor, bool beside) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    POINT place = beside ? POINT{anchor.right, anchor.top} : POINT{anchor.left, anchor.bottom};
    // On a screen 640 wide, a popup 150 wide beside an anchor from 560 to 600 would end at 750, so
    // it goes to 560 - 150 = 410. A popup below its anchor is not flipped sideways, only pushed
    // back by the clamp.
    if (beside && place.x + width > screenWidth) place.x = anchor.left - width;
    if (!beside && place.y + height > screenHeight) place.y = anchor.top - height;
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow; a popup larger than the screen starts at 0.
    place.x = std::clamp(place.x, 0, std::max(screenWidth - width, 0));
    place.y = std::clamp(place.y, 0, std::max(screenHeight - height, 0));
    return place;
}

// Gives an empty rectangle for a stale menu or a position out of range, so callers may pass -1 for
// no selection.
RECT cellOf(HWND popup, int position) {
    const Menu* menu = menuOfWindow(popup);
    if (menu == nullptr || position < 0 ||
        static_cast<std::size_t>(position) >= menu->items.size()) {
        return {};
    }
    return layOutPopup(*menu).cells[static_cast<std::size_t>(position)];
}

} // namespace

void registerPopupMenuClass() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = popupProcedure;
    windowClass.cbWndExtra = 4;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_MENU + 1);
    windowClass.lpszClassName = popupClass;
    registerSystemClass(windowClass);
}

HWND openPopupMenu(HMENU menu, HWND owner, const RECT& anchor, bool beside) {
    const Menu* record = findMenu(menu);
    if (record == nullptr) return 0;
    const PopupLayout layout = layOutPopup(*record);
    RECT frame{0, 0, layout.width, layout.height};
    // Grows the layout's size by the border, so that the client area comes out as large as the
    // cells need. The styles must match those given to CreateWindow.
    AdjustWindowRect(&frame, WS_POPUP | WS_BORDER, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT place = placeOnScreen(width, height, anchor, beside);
    const HWND popup = CreateWindow(popupClass, "", WS_POPUP | WS_BORDER, place.x, place.y, width,
                                    height, owner, 0, 0, nullptr);
    if (popup == 0) return 0;
    SetWindowWord(popup, menuWord, menu);
    // Extra window bytes start as zero, which would read as the first item being selected. Both
    // words are set before the window is shown, so its first paint finds them ready.
    SetWindowWord(popup, selectionWord, noSelection);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    return popup;
}

void closePopupMenu(HWND popup) {
    DestroyWindow(popup);
}

HMENU popupMenuOf(HWND popup) {
    return GetWindowWord(popup, menuWord);
}

int popupSelection(HWND popup) {
    const WORD selection = GetWindowWord(popup, selectionWord);
    return selection == noSelection ? -1 : selection;
}

void selectPopupItem(HWND popup, int position) {
    const int previous = popupSelection(popup);
    if (position == previous) return;
    // The old and the new cell are both redrawn, and the empty cell of -1 is skipped. FALSE leaves
    // out the erasing, since paintPopup fills the ground itself.
    for (int changed : {previous, position}) {
        const RECT cell = cellOf(popup, changed);
        if (!IsRectEmpty(&cell)) InvalidateRect(popup, &cell, FALSE);
    }
    SetWindowWord(popup, selectionWord, position < 0 ? noSelection : static_cast<WORD>(position));
}

int popupItemAt(HWND popup, POINT screen) {
    const Menu* menu = menuOfWindow(popup);
    if (menu == nullptr) return -1;
    ScreenToClient(popup, &screen);
    const PopupLayout layout = layOutPopup(*menu);
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        // PtInRect leaves out the right and bottom edges, so a point on the line where two cells
        // meet belongs to the lower one only.
        if (PtInRect(&layout.cells[i], screen) && !menu->items[i].isSeparator()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

RECT popupItemOnScreen(HWND popup, int position) {
    RECT cell = cellOf(popup, position);
    // The cells are in client coordinates, so the client area's corner, inside the border, is what
    // shifts them to the screen.
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    OffsetRect(&cell, origin.x, origin.y);
    return cell;
}

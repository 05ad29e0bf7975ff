/*
 * Lays out a window's menu bar in rows, paints it, and carries out the calls that read, replace
 * and redraw it. Measuring, painting and finding cells on the screen share one layout function, so
 * for the same bar width they agree on where each item lies. The measured height is kept in the
 * menu's record with the width it belongs to, until another width is asked for or DrawMenuBar
 * drops it. SetMenu and DrawMenuBar both note the client area first, make their change, and let
 * frameChanged compare the two.
 */
#include "user/menus/menu_bar.h"

#include "user/menus/menu_text.h"
#include "user/menus/menu_tracking.h"
#include "user/painting/painting.h"
#include "user/windows/caption_boxes.h"
#include "user/windows/coordinates.h"
#include "user/windows/nonclient_layout.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

// Room on each side of an item's text, and above it within a row.
constexpr int cellPadding = 8;
constexpr int textTop = 2;

int rowHeight() {
    return GetSystemMetrics(SM_CYMENU);
}

bool showsPicture(const MenuItem& item) {
    return item.picture != MenuPicture::None;
}

// A picture is as wide as the caption box it stands for, with no room around it.
int cellWidth(const MenuItem& item) {
    if (showsPicture(item)) return GetSystemMetrics(SM_CXSIZE);
    return menuTextWidth(parseMenuLabel(item.text).text) + 2 * cellPadding;
}

// The restore box keeps to the end of its row, where the child's caption had it.
bool keepsToRowEnd(const MenuItem& item) {
    return item.picture == MenuPicture::RestoreBox;
}

// FillRect accepts a system colour index plus one in place of a brush handle, so colourIndex must
// be a COLOR_ value, not an RGB colour.
void fill(HDC dc, const RECT& rect, int colourIndex) {
    FillRect(dc, &rect, static_cast<HBRUSH>(colourIndex + 1));
}

// A selected picture is shown inverted: it fills its cell, leaving no ground to highlight.
void paintPicture(HDC dc, MenuPicture picture, const RECT& face, bool selected) {
    if (picture == MenuPicture::SystemMenuBox)
        paintSystemMenuBox(dc, face);
    else
        paintSizeBox(dc, face, true, true);
    if (selected) InvertRect(dc, &face);
}

void paintCell(HDC dc, const MenuItem& item, const RECT& cell, bool selected) {
    // The row's last line is the bar's edge.
    const RECT face{cell.left, cell.top, cell.right, cell.bottom - 1};
    if (showsPicture(item)) {
        paintPicture(dc, item.picture, face, selected);
        return;
    }
    if (selected) fill(dc, face, COLOR_HIGHLIGHT);
    const bool grayed = (item.flags & MF_GRAYED) != 0;
    // Gray is tested before selected, so a grayed item keeps its gray text even on the highlight
    // ground.
    SetTextColor(dc, GetSysColor(grayed     ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_MENUTEXT));
    drawMenuLabel(dc, cell.left + cellPadding, cell.top + textTop, parseMenuLabel(item.text));
}

WPARAM sizeKind(HWND hwnd) {
    if (IsIconic(hwnd)) return SIZEICONIC;
    return IsZoomed(hwnd) ? SIZEFULLSCREEN : SIZENORMAL;
}

// The frame is drawn again; when the bar took more or less room, the client area is too and
// the window hears of its new size.
void frameChanged(HWND hwnd, const RECT& oldClient) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return;
    // The caller must take oldClient before it changes the menu; taken afterwards, it would equal
    // this one and WM_SIZE would not be sent.
    const RECT client = clientArea(*window);
    if (EqualRect(&client, &oldClient)) {
        window->frameInvalid = true;
        return;
    }
    invalidateEverything(hwnd);
    // Sent last and from the copied rectangle, because the window procedure may do anything here,
    // even destroy the window that the pointer refers to.
    SendMessage(hwnd, WM_SIZE, sizeKind(hwnd),
                MAKELONG(static_cast<WORD>(client.right - client.left),
                         static_cast<WORD>(client.bottom - client.top)));
}

bool isTopLevel(const Window& window) {
    return (window.style & WS_CHILD) == 0;
}

} // namespace

// Gives one cell per item, in item order, so a cell's index is also the item's position. Only the
// left, top and right of bar are read, which lets menuBarHeight pass a bar of no height.
std::vector<RECT> layOutMenuBar(const Menu& menu, const RECT& bar) {
    std::vector<RECT> cells;
    int x = bar.left;
    int top = bar.top;
    for (const MenuItem& item : menu.items) {
        const int width = cellWidth(item);
        // In a bar 100 wide, three cells of 40 put the third on a second row, since 80 + 40 passes
        // 100. The first test keeps an item wider than the bar from leaving an empty row before
        // it.
        if (x > bar.left && x + width > bar.right) {
            x = bar.left;
            top += rowHeight();
        }
        // With the bar's right edge at 300 and a box 20 wide, x moves from 120 to 280; whatever
        // follows then wraps.
        if (keepsToRowEnd(item)) x = std::max(x, bar.right - width);
        cells.push_back({x, top, x + width, top + rowHeight()});
        x += width;
    }
    return cells;
}

std::vector<RECT> menuBarCellsOnScreen(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return {};
    const Menu* menu = findMenu(window->menu);
    const RECT bar = nonClientLayout(*window).menuBar;
    if (menu == nullptr || IsRectEmpty(&bar)) return {};
    return layOutMenuBar(*menu, offsetRect(bar, windowOrigin(*window)));
}

int menuBarHeight(HWND, HMENU menu, int width) {
    Menu* record = findMenu(menu);
    if (record == nullptr) return 0;
    if (record->barWidth != width) {
        const std::vector<RECT> cells = layOutMenuBar(*record, {0, 0, width, 0});
        record->barWidth = width;
        // The layout starts at 0, so the last cell's bottom is the height of all rows together. A
        // menu without items still takes one row.
        record->barHeight = cells.empty() ? rowHeight() : cells.back().bottom;
    }
    return record->barHeight;
}

void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar) {
    // The ground and the edge line come before the items, which are drawn over them, and before
    // the menu is looked up, so a stale menu leaves a plain bar.
    fill(windowDC, bar, COLOR_MENU);
    fill(windowDC, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, COLOR_WINDOWFRAME);
    const Window* window = findWindow(hwnd);
    const Menu* menu = window != nullptr ? findMenu(window->menu) : nullptr;
    if (menu == nullptr) return;
    const std::vector<RECT> cells = layOutMenuBar(*menu, bar);
    const int selected = selectedBarItem(hwnd);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        paintCell(windowDC, menu->items[i], cells[i], static_cast<int>(i) == selected);
    }
}

HMENU GetMenu(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && isTopLevel(*window) ? window->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* window = findWindow(hwnd);
    // A menu of 0 is accepted and takes the bar away, while a stale handle is refused. The menu
    // replaced is not destroyed and stays the caller's to destroy.
    if (window == nullptr || !isTopLevel(*window) || (menu != 0 && !IsMenu(menu))) return FALSE;
    const RECT oldClient = clientArea(*window);
    window->menu = menu;
    frameChanged(hwnd, oldClient);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Window* window = findWindow(hwnd);
    if (window == nullptr || !isTopLevel(*window)) return;
    const RECT oldClient = clientArea(*window);
    // No bar is -1 wide, so the next call of menuBarHeight measures the items again.
    if (Menu* menu = findMenu(window->menu)) menu->barWidth = -1;
    frameChanged(hwnd, oldClient);
}

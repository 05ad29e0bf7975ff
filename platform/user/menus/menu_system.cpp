/*
 * Keeps a separate system menu for each window that has asked for one. The menu is built on the
 * first request from the window's style at that moment and then handed out unchanged until it is
 * reverted or the window goes. Which items are grayed is not settled when it is built:
 * updateSystemMenuStates sets that from the window's present state. systemMenuAnchor gives the
 * screen rectangle the menu belongs to.
 */
#include "user/menus/menu_system.h"

#include "user/windows/coordinates.h"
#include "user/windows/nonclient_layout.h"

#include <platform/text.h>

#include <iterator>
#include <unordered_map>

namespace {

struct SystemCommand {
    WPARAM command;
    LPCSTR text;
    DWORD needs; // the style bits without which a window goes without the item
};

constexpr WPARAM separator = 0;

// An MDI child's, as its users know it: closing and switching go through Control.
constexpr SystemCommand mdiChildCommands[] = {
    {SC_RESTORE, "&Restore", 0},
    {SC_MOVE, "&Move", 0},
    {SC_SIZE, "&Size", 0},
    {SC_MINIMIZE, "Mi&nimize", 0},
    {SC_MAXIMIZE, "Ma&ximize", 0},
    {separator, nullptr, 0},
    {SC_CLOSE, "&Close\tCtrl+F4", 0},
    {separator, nullptr, 0},
    {SC_NEXTWINDOW, "Nex&t\tCtrl+F6", 0},
};

// Any other window's: the items its frame and boxes offer.
constexpr SystemCommand windowCommands[] = {
    {SC_RESTORE, "&Restore", WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
    {SC_MOVE, "&Move", 0},
    {SC_SIZE, "&Size", WS_THICKFRAME},
    {SC_MINIMIZE, "Mi&nimize", WS_MINIMIZEBOX},
    {SC_MAXIMIZE, "Ma&ximize", WS_MAXIMIZEBOX},
    {separator, nullptr, 0},
    {SC_CLOSE, "&Close\tAlt+F4", 0},
};

// The copies, by window; each goes with its window (discardSystemMenu).
std::unordered_map<HWND, HMENU>& copies() {
    static std::unordered_map<HWND, HMENU> byWindow;
    return byWindow;
}

bool isMdiChild(HWND hwnd) {
    const HWND parent = GetParent(hwnd);
    char className[16];
    // The order matters: className is compared only after GetClassName has filled it. A longer
    // class name is cut to 15 characters, which cannot match the nine of "MDIClient".
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0 &&
           GetClassName(parent, className, sizeof className) > 0 &&
           lstrcmpi(className, "MDIClient") == 0;
}

HMENU makeSystemMenu(HWND hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const bool mdiChild = isMdiChild(hwnd);
    const SystemCommand* first =
        mdiChild ? std::begin(mdiChildCommands) : std::begin(windowCommands);
    const SystemCommand* last = mdiChild ? std::end(mdiChildCommands) : std::end(windowCommands);
    const HMENU menu = CreatePopupMenu();
    for (const SystemCommand* item = first; item != last; ++item) {
        if (item->command == separator)
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        else if (item->needs == 0 || (style & item->needs) != 0) {
            // One of the needed bits is enough, so Restore stays on a window that has only a
            // minimize box.
            AppendMenu(menu, MF_STRING, item->command, item->text);
        }
    }
    return menu;
}

void enableIf(HMENU menu, WPARAM command, bool enabled) {
    // MF_ENABLED has no bits set, so it clears both gray and disabled. A command left out of the
    // menu is not found, and that answer is ignored.
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (revert) {
        discardSystemMenu(hwnd);
        return 0;
    }
    // The copy is returned without checking the window, so it has to leave the map when its window
    // goes, or a reused handle would get the old window's menu.
    const auto copy = copies().find(hwnd);
    if (copy != copies().end()) return copy->second;
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) == 0) return 0;
    const HMENU menu = makeSystemMenu(hwnd);
    copies().emplace(hwnd, menu);
    return menu;
}

HMENU systemMenuOf(HWND hwnd) {
    return GetSystemMenu(hwnd, FALSE);
}

void discardSystemMenu(HWND hwnd) {
    const auto copy = copies().find(hwnd);
    // Windows that never had a copy arrive here too, as this listens for destroyed windows.
    if (copy == copies().end()) return;
    DestroyMenu(copy->second);
    copies().erase(copy);
}

void updateSystemMenuStates(HWND hwnd, HMENU menu) {
    const bool minimized = IsIconic(hwnd) != FALSE;
    const bool maximized = IsZoomed(hwnd) != FALSE;
    const bool normal = !minimized && !maximized;
    // A maximized window can be restored or minimized but not moved or sized; a minimized one can
    // be restored, moved or maximized.
    enableIf(menu, SC_RESTORE, !normal);
    enableIf(menu, SC_MOVE, !maximized);
    enableIf(menu, SC_SIZE, normal);
    enableIf(menu, SC_MINIMIZE, !minimized);
    enableIf(menu, SC_MAXIMIZE, !maximized);
}

std::optional<RECT> systemMenuAnchor(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr || (window->style & WS_SYSMENU) == 0) return std::nullopt;
    // A minimized window is its own anchor, so this comes before the box is looked for.
    if ((window->style & WS_MINIMIZE) != 0) return windowRectOnScreen(*window);
    const RECT box = nonClientLayout(*window).systemMenuBox;
    if (IsRectEmpty(&box)) return std::nullopt;
    return offsetRect(box, windowOrigin(*window));
}

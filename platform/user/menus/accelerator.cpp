// Accelerator tables: keys that stand for commands, most of them items of the menu.
#include "user/menus/menu_system.h"
#include "user/menus/menu_table.h"

#include <platform/resource.h>

#include <algorithm>
#include <vector>

namespace {

// The loaded tables; a handle is a position + 1. Tables are resources and stay loaded.
std::vector<const AcceleratorTemplate*>& loadedTables() {
    static std::vector<const AcceleratorTemplate*> tables;
    return tables;
}

const AcceleratorTemplate* tableOf(HACCEL handle) {
    const std::vector<const AcceleratorTemplate*>& tables = loadedTables();
    // Handle 1 is the first table; 0 and anything beyond the last loaded one give nullptr.
    if (handle == 0 || handle > tables.size()) return nullptr;
    return tables[handle - 1u];
}

bool altHeld(const MSG& msg) {
    return (static_cast<DWORD>(msg.lParam) & (1u << 29)) != 0;
}

bool held(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

bool matches(const ACCEL& accelerator, const MSG& msg) {
    const bool wantsAlt = (accelerator.fVirt & FALT) != 0;
    // An entry without FVIRTKEY is compared with the typed character. Shift and Control are not
    // checked, since they have already shaped that character.
    if ((accelerator.fVirt & FVIRTKEY) == 0) {
        const UINT typed = wantsAlt ? WM_SYSCHAR : WM_CHAR;
        return msg.message == typed && msg.wParam == accelerator.key && altHeld(msg) == wantsAlt;
    }
    // For a virtual key the three modifiers must match exactly: an entry for Control+S does not
    // answer to Control+Shift+S. Both messages count, as Alt turns a key press into WM_SYSKEYDOWN.
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
           msg.wParam == accelerator.key && altHeld(msg) == wantsAlt &&
           held(VK_SHIFT) == ((accelerator.fVirt & FSHIFT) != 0) &&
           held(VK_CONTROL) == ((accelerator.fVirt & FCONTROL) != 0);
}

// Where the command is an item: the window's menu bar, else its system menu.
struct CommandItem {
    HMENU menu = 0;
    bool system = false;
    std::vector<MenuPlace> path;
};

CommandItem findCommandItem(HWND hwnd, WORD command) {
    CommandItem found{GetMenu(hwnd), false, findMenuItemPath(GetMenu(hwnd), command, MF_BYCOMMAND)};
    if (!found.path.empty()) return found;
    const HMENU systemMenu = systemMenuOf(hwnd);
    // A command found in neither menu also comes back with system set, but with an empty path;
    // callers must test the path too.
    return {systemMenu, true, findMenuItemPath(systemMenu, command, MF_BYCOMMAND)};
}

// As if the user opened the menu down to the item.
void bringMenuUpToDate(HWND hwnd, const CommandItem& item) {
    if (item.system) updateSystemMenuStates(hwnd, item.menu);
    SendMessage(hwnd, WM_INITMENU, item.menu, 0);
    const BOOL system = item.system ? TRUE : FALSE;
    // The system menu is itself a popup, so it gets its own message before any menus nested in it.
    if (item.system) SendMessage(hwnd, WM_INITMENUPOPUP, item.menu, MAKELONG(0, system));
    // The last step of the path is the item itself and opens nothing: a path of three places sends
    // two messages, an item directly in the bar none.
    for (std::size_t step = 0; step + 1 < item.path.size(); ++step) {
        const MenuPlace& place = item.path[step];
        const Menu* menu = findMenu(place.menu);
        // Looked up at each step, since the window's answer to a message may have changed or
        // destroyed the menus further down.
        if (menu == nullptr || place.position >= menu->items.size()) return;
        SendMessage(hwnd, WM_INITMENUPOPUP, menu->items[place.position].popup,
                    MAKELONG(static_cast<WORD>(place.position), system));
    }
}

void sendCommand(HWND hwnd, WORD command) {
    const CommandItem item = findCommandItem(hwnd, command);
    if (!item.path.empty()) {
        // While a window has the mouse captured no menu is prepared, and the item's state counts
        // as it stands.
        if (GetCapture() == 0) bringMenuUpToDate(hwnd, item);
        // The state as WM_INITMENU left it.
        const std::optional<MenuPlace> place = findMenuItem(item.menu, command, MF_BYCOMMAND);
        // A grayed item stops the command. One that the window removed while preparing the menu
        // doesn't, and the command is still sent.
        if (place && !itemAt(*place).isChoosable()) return;
    }
    // Only a command found in the system menu goes out as WM_SYSCOMMAND; one found in no menu is a
    // plain WM_COMMAND, whose high word of 1 in lParam marks an accelerator.
    if (item.system && !item.path.empty())
        SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
    else
        SendMessage(hwnd, WM_COMMAND, command, MAKELONG(0, 1));
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    const ResourceEntry* entry = FindResourceEntry(instance, ResourceKind::Accelerators, name);
    if (entry == nullptr) return 0;
    const auto* table = static_cast<const AcceleratorTemplate*>(entry->data);
    std::vector<const AcceleratorTemplate*>& tables = loadedTables();
    // Loading the same table again finds its address in the list and gives the same handle.
    auto loaded = std::find(tables.begin(), tables.end(), table);
    if (loaded == tables.end()) loaded = tables.insert(tables.end(), table);
    return static_cast<HACCEL>(loaded - tables.begin() + 1);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    const AcceleratorTemplate* accelerators = tableOf(table);
    if (accelerators == nullptr || msg == nullptr || !IsWindowEnabled(hwnd)) return FALSE;
    const ACCEL* first = accelerators->entries;
    const ACCEL* last = first + accelerators->count;
    const ACCEL* found =
        std::find_if(first, last, [msg](const ACCEL& entry) { return matches(entry, *msg); });
    // The first matching entry wins. From here on the key counts as used, even when sendCommand
    // sends nothing because the item is grayed.
    if (found == last) return FALSE;
    sendCommand(hwnd, found->cmd);
    return TRUE;
}

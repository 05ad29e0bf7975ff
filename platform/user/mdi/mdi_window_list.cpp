/*
 * Rebuilds the tail of the client's window popup from its records. The popup's own item count,
 * taken before the first listing, marks where that tail begins, and everything from there on is
 * deleted and appended again.
 */
#include "user/mdi/mdi_window_list.h"

#include "user/mdi/mdi_registry.h"

#include <platform/menu.h>

namespace {

constexpr std::size_t numberedWithMnemonics = 9;

void removeListedItems(HMENU popup, int ownItems) {
    // Deletes at the same position until the count fits: with 4 own items and 7 in all, position 4
    // goes three times.
    while (GetMenuItemCount(popup) > ownItems)
        DeleteMenu(popup, static_cast<UINT>(ownItems), MF_BYPOSITION);
}

} // namespace

// Index 0 with "R&D" gives "&1 R&&D"; index 9 gives "10 R&&D", without a mnemonic.
std::string windowListText(std::size_t index, const std::string& title) {
    std::string text = index < numberedWithMnemonics ? "&" : "";
    text += std::to_string(index + 1) + " ";
    for (char c : title) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

void refreshWindowList(HWND client) {
    MdiClient* record = findMdiClient(client);
    if (record == nullptr || !IsMenu(record->windowMenu)) return;
    if (record->windowMenuOwnItems < 0)
        record->windowMenuOwnItems = GetMenuItemCount(record->windowMenu);
    const HMENU popup = record->windowMenu;
    removeListedItems(popup, record->windowMenuOwnItems);
    if (record->children.empty()) return;
    // The separator lies behind the own items, so the next refresh removes it with the list.
    if (record->windowMenuOwnItems > 0) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < record->children.size(); ++i) {
        const HWND child = record->children[i].window;
        const UINT check = child == record->active ? MF_CHECKED : MF_UNCHECKED;
        AppendMenu(popup, MF_STRING | check, record->firstChildId + static_cast<UINT>(i),
                   windowListText(i, storedTitle(child)).c_str());
    }
}

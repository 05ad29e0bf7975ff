/*
 * Holds the records of the MDI clients in one map by window handle, with the children in a vector
 * inside each. Searches by child or by icon title go through every client, as there is no index
 * for them. The remaining functions combine these records with the window table, which knows
 * titles, styles, stacking and destruction.
 */
#include "user/mdi/mdi_registry.h"

#include "user/windows/window_table.h"

#include <algorithm>
#include <map>

namespace {

std::map<HWND, MdiClient>& clients() {
    // Map entries stay put when others come or go, so a client's pointer lasts until that client
    // is removed. Pointers to children can go stale as soon as their vector changes.
    static std::map<HWND, MdiClient> byWindow;
    return byWindow;
}

} // namespace

MdiClient* findMdiClient(HWND client) {
    const auto found = clients().find(client);
    return found != clients().end() ? &found->second : nullptr;
}

MdiClient& addMdiClient(HWND client, const CLIENTCREATESTRUCT& creation) {
    MdiClient& record = clients()[client];
    // Clears whatever an earlier window with the same handle value left behind.
    record = {};
    record.window = client;
    record.windowMenu = creation.hWindowMenu;
    record.firstChildId = creation.idFirstChild;
    return record;
}

void removeMdiClient(HWND client) {
    clients().erase(client);
}

MdiClient* clientOfChild(HWND child) {
    if (child == 0) return nullptr;
    for (auto& [handle, client] : clients()) {
        const bool holds = std::any_of(client.children.begin(), client.children.end(),
                                       [child](const MdiChild& c) { return c.window == child; });
        if (holds) return &client;
    }
    return nullptr;
}

MdiChild* findMdiChild(HWND child) {
    MdiClient* client = clientOfChild(child);
    if (client == nullptr) return nullptr;
    for (MdiChild& record : client->children) {
        if (record.window == child) return &record;
    }
    return nullptr;
}

std::string storedTitle(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr ? window->title : std::string();
}

MdiChild* childWithIconTitle(HWND title) {
    // Children that aren't minimized have title 0, so without this check 0 would match the first
    // of them.
    if (title == 0) return nullptr;
    for (auto& [handle, client] : clients()) {
        for (MdiChild& child : client.children) {
            if (child.title == title) return &child;
        }
    }
    return nullptr;
}

bool isLiveWindow(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && !window->destroying;
}

std::vector<HWND> shownChildrenFrontFirst(HWND client) {
    std::vector<HWND> shown;
    const Window* window = findWindow(client);
    const MdiClient* record = findMdiClient(client);
    if (window == nullptr || record == nullptr) return shown;
    for (HWND hwnd : window->children) {
        const Window* child = findWindow(hwnd);
        if (child == nullptr || child->destroying || (child->style & WS_VISIBLE) == 0) continue;
        // Leaves out windows under the client that aren't MDI children, such as icon titles.
        if (clientOfChild(hwnd) == record) shown.push_back(hwnd);
    }
    return shown;
}

/*
 * Windows are linked by handle in both directions: a record names its parent, and the parent's
 * list of children holds the z-order. Walks up and down look up each handle through findWindow, so
 * a stale one ends the climb or adds no children. The GetWindow family reads the same links that
 * the linking functions change.
 */
#include "user/windows/window_tree.h"

#include <algorithm>

bool isDescendant(HWND ancestor, HWND hwnd) {
    for (const Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        if (window->handle == ancestor) return true;
    }
    return false;
}

HWND topLevelOf(HWND hwnd) {
    const HWND desktop = desktopWindow().handle;
    for (const Window* window = findWindow(hwnd); window != nullptr;
         window = findWindow(window->parent)) {
        if (window->parent == desktop) return window->handle;
    }
    return 0;
}

// The old parent's list is not touched, so a window that changes parents must be unlinked first or
// it stands in both lists.
void linkToParent(Window& window, Window& parent, bool inFront) {
    window.parent = parent.handle;
    if (inFront)
        parent.children.insert(parent.children.begin(), window.handle);
    else
        parent.children.push_back(window.handle);
}

// Only the list entry goes; window.parent keeps its value.
void unlinkFromParent(Window& window) {
    Window* parent = findWindow(window.parent);
    if (parent == nullptr) return;
    std::erase(parent->children, window.handle);
}

bool placeInZOrder(Window& window, HWND insertAfter) {
    Window* parent = findWindow(window.parent);
    if (parent == nullptr) return false;
    std::vector<HWND>& siblings = parent->children;
    // Checked before the window is taken out, so a refused call leaves the order as it was.
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end()) {
        return false;
    }
    std::erase(siblings, window.handle);
    if (insertAfter == HWND_TOP)
        siblings.insert(siblings.begin(), window.handle);
    else if (insertAfter == HWND_BOTTOM)
        siblings.push_back(window.handle);
    else {
        // Searched for only now, since the erase may have shifted the siblings: moving A behind C
        // in A B C leaves B C, then gives B C A.
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(after + 1, window.handle);
    }
    return true;
}

void setOwner(Window& window, HWND owner) {
    window.owner = owner;
}

std::vector<HWND> subtreeOf(HWND hwnd) {
    std::vector<HWND> order{hwnd};
    // The list is its own queue and grows during the walk, hence the index, which stays good when
    // the vector reallocates. A with children B and C, and D under B, gives A B C D.
    for (std::size_t next = 0; next < order.size(); ++next) {
        const Window* window = findWindow(order[next]);
        if (window == nullptr) continue;
        order.insert(order.end(), window->children.begin(), window->children.end());
    }
    return order;
}

HWND GetParent(HWND hwnd) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    // A top-level window without an owner gives 0, not the desktop.
    return (window->style & WS_CHILD) != 0 ? window->parent : window->owner;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    const Window* window = findWindow(hwnd);
    return window != nullptr && parent != hwnd && isDescendant(parent, hwnd);
}

HWND GetDesktopWindow() {
    return desktopWindow().handle;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    // The first child and the owner come from the window's own record, so they are answered even
    // where no parent is found.
    if (relation == GW_CHILD) return window->children.empty() ? 0 : window->children.front();
    if (relation == GW_OWNER) return window->owner;
    const Window* parent = findWindow(window->parent);
    if (parent == nullptr) return 0;
    const std::vector<HWND>& siblings = parent->children;
    const auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return self + 1 != siblings.end() ? *(self + 1) : 0;
    case GW_HWNDPREV:
        return self != siblings.begin() ? *(self - 1) : 0;
    default:
        return 0;
    }
}

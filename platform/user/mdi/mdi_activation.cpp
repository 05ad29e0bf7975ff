/*
 * Moves the activation from one MDI child to another and keeps Z-order, captions, icon titles,
 * window list and focus in step with it. activateChild does the work, and activateNextChild only
 * picks the child to hand it. The messages sent on the way run the children's own procedures,
 * which may destroy windows or call back in, so handles are tested again before later steps use
 * them.
 */
#include "user/mdi/mdi_activation.h"

#include "user/mdi/icon_title.h"
#include "user/mdi/mdi_registry.h"
#include "user/mdi/mdi_window_list.h"
#include "user/windows/window_tree.h"

#include <algorithm>

namespace {

constexpr UINT keepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

void bringToFront(HWND child) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, keepPlace);
    // The title is a window of its own beside the icon and would not come forward with it.
    if (const MdiChild* record = findMdiChild(child); record != nullptr && record->title != 0)
        SetWindowPos(record->title, HWND_TOP, 0, 0, 0, 0, keepPlace);
}

// An icon's title shows more of itself while the icon is active.
void showActivationOfTitle(HWND child) {
    const MdiChild* record = findMdiChild(child);
    if (record != nullptr && record->title != 0) placeIconTitle(record->title);
}

void tellOfActivation(HWND previous, HWND child) {
    // Both children get the same pair: the one activated in the low word, the one deactivated in
    // the high word.
    const LPARAM change = MAKELONG(child, previous);
    if (isLiveWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_MDIACTIVATE, FALSE, change);
    }
    if (isLiveWindow(child)) {
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, TRUE, change);
    }
}

// The child activated after a maximized one is maximized in its place; one without a maximize
// box cannot be, and the maximized one is restored, so that none stands maximized behind it.
void takeOverMaximized(HWND previous, HWND child) {
    if (!IsWindow(child) || IsZoomed(child)) return;
    if ((GetWindowLong(child, GWL_STYLE) & WS_MAXIMIZEBOX) == 0) {
        ShowWindow(previous, SW_RESTORE);
        return;
    }
    // An icon may refuse to open, and then it is left as it is.
    if (IsIconic(child) && SendMessage(child, WM_QUERYOPEN, 0, 0) == 0) return;
    ShowWindow(child, SW_SHOWMAXIMIZED);
}

} // namespace

void activateChild(HWND client, HWND child) {
    MdiClient* record = findMdiClient(client);
    if (record == nullptr || record->active == child) return;
    if (child != 0 && clientOfChild(child) != record) return;
    const HWND previous = record->active;
    // Worked out before the record changes and the messages go out, since the children's answers
    // to them may alter what is maximized.
    const bool handOnMaximized = child != 0 && previous != 0 && record->maximized == previous;
    // Set before anything is sent: the focus given below makes the child ask for its activation
    // again, and that nested call returns at once.
    record->active = child;
    if (child != 0) bringToFront(child);
    tellOfActivation(previous, child);
    showActivationOfTitle(previous);
    showActivationOfTitle(child);
    refreshWindowList(client);
    // A focus already on a window inside the child stays there.
    if (isLiveWindow(child) && !isDescendant(child, GetFocus())) SetFocus(child);
    if (handOnMaximized) takeOverMaximized(previous, child);
}

// With A, B, C from front to back, next from A activates B and sends A to the back, leaving B, C,
// A; previous activates C and leaves C, A, B. Fewer than two shown children change nothing.
void activateNextChild(HWND client, HWND from, bool previous) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr) return;
    if (from == 0) from = record->active;
    const std::vector<HWND> frontFirst = shownChildrenFrontFirst(client);
    if (frontFirst.size() < 2) return;
    if (previous) {
        activateChild(client, frontFirst.back());
        return;
    }
    const auto position = std::find(frontFirst.begin(), frontFirst.end(), from);
    // From the last child, or from one not among those shown, the next is the front-most.
    const bool last = position == frontFirst.end() || position + 1 == frontFirst.end();
    activateChild(client, last ? frontFirst.front() : *(position + 1));
    if (position != frontFirst.end()) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, keepPlace);
}

// The leaving child may still be in the list, so it is passed over.
HWND successorOf(HWND client, HWND leaving) {
    for (HWND hwnd : shownChildrenFrontFirst(client)) {
        if (hwnd != leaving) return hwnd;
    }
    return 0;
}

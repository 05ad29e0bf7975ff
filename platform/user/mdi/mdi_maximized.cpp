/*
 * Tracks which child of a client is maximized and dresses the frame to match. The client's record
 * holds the child, the menu lent to the frame's bar and the frame's own title, which is present
 * only while a child is maximized. Maximizing sets these and then rebuilds menu and title; ending
 * it undoes them in an order that lets the plain title be written before it is forgotten. Where
 * one child replaces another, the old menu is taken back before the new one is lent, as the record
 * has room for one.
 */
#include "user/mdi/mdi_maximized.h"

#include "user/mdi/mdi_registry.h"
#include "user/menus/menu_system.h"
#include "user/menus/menu_table.h"
#include "user/windows/window_position.h"
#include "user/windows/window_text.h"

#include <platform/menu.h>

namespace {

HWND frameOf(HWND client) {
    return GetParent(client);
}

// The child's system menu as it stands, to be lent to the frame's menu bar, whose menus are
// destroyed with their items.
HMENU copyOfSystemMenu(HWND child) {
    const HMENU original = GetSystemMenu(child, FALSE);
    const int count = GetMenuItemCount(original);
    // GetMenuItemCount gives -1 for an invalid menu, so both that and an empty menu lend nothing.
    if (count <= 0) return 0;
    const HMENU copy = CreatePopupMenu();
    for (int position = 0; position < count; ++position) {
        const auto place = static_cast<UINT>(position);
        const UINT state = GetMenuState(original, place, MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            AppendMenu(copy, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Longer item texts are cut to 63 characters and the terminating null.
        char text[64];
        GetMenuString(original, place, text, sizeof text, MF_BYPOSITION);
        AppendMenu(copy, MF_STRING, GetMenuItemID(original, position), text);
    }
    // The items were appended without their grayed states; this sets them on the copy to suit the
    // child.
    updateSystemMenuStates(child, copy);
    return copy;
}

void takeBackFrameMenu(MdiClient& client) {
    const HMENU lent = client.lentSystemMenu;
    if (lent == 0) return;
    // Cleared before the bar is changed, so a second call finds nothing to take back.
    client.lentSystemMenu = 0;
    const HWND frame = frameOf(client.window);
    const HMENU bar = GetMenu(frame);
    const int last = GetMenuItemCount(bar) - 1;
    // The frame may have changed its bar meanwhile, so each item is recognized before it is
    // deleted. The last one goes first, which leaves position 0 where it was.
    if (last > 0 && GetMenuItemID(bar, last) == SC_RESTORE)
        DeleteMenu(bar, static_cast<UINT>(last), MF_BYPOSITION);
    if (GetSubMenu(bar, 0) == lent) DeleteMenu(bar, 0, MF_BYPOSITION);
    if (isLiveWindow(frame)) DrawMenuBar(frame);
}

void lendFrameMenu(HWND client, HWND child) {
    const HWND frame = frameOf(client);
    const HMENU bar = GetMenu(frame);
    // A frame without a menu bar lends nothing, but its title still changes.
    if (bar == 0) return;
    const HMENU lent = copyOfSystemMenu(child);
    if (lent == 0) return;
    // The bar shows them as the pictures of the caption boxes they stand for.
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, lent, nullptr);
    setMenuItemPicture(bar, 0, MF_BYPOSITION, MenuPicture::SystemMenuBox);
    AppendMenu(bar, MF_STRING, SC_RESTORE, nullptr);
    const auto last = static_cast<UINT>(GetMenuItemCount(bar) - 1);
    setMenuItemPicture(bar, last, MF_BYPOSITION, MenuPicture::RestoreBox);
    if (MdiClient* record = findMdiClient(client)) record->lentSystemMenu = lent;
    DrawMenuBar(frame);
}

void showFrameTitle(const MdiClient& client) {
    if (!client.frameTitle) return;
    // Built afresh from the frame's own title each time, so names don't pile up: "Editor" with
    // "notes" maximized gives "Editor - [notes]", and "Editor" again afterwards.
    std::string title = *client.frameTitle;
    if (client.maximized != 0) title += " - [" + storedTitle(client.maximized) + "]";
    storeWindowText(frameOf(client.window), title.c_str());
}

} // namespace

void setMaximizedLimits(HWND child, MINMAXINFO& limits) {
    RECT area;
    if (!GetClientRect(GetParent(child), &area)) return;
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // For a client of 400 by 300, a frame of 4 and a caption of 20, the child is 408 by 328 at
    // (-4, -24). Its borders and caption fall outside, and its inside covers the client exactly.
    limits.ptMaxSize = {area.right + 2 * frame, area.bottom + 2 * frame + caption};
    limits.ptMaxPosition = {-frame, -frame - caption};
}

void childMaximized(HWND child) {
    MdiClient* record = clientOfChild(child);
    if (record == nullptr || record->maximized == child) return;
    const HWND client = record->window;
    const HWND previous = record->maximized;
    record->maximized = child;
    // Taken only when none is kept: when one maximized child replaces another, the frame's stored
    // title already carries the first child's name.
    if (!record->frameTitle) record->frameTitle = storedTitle(frameOf(client));
    // Its WM_SIZE finds it no longer the maximized one.
    if (previous != 0) ShowWindow(previous, SW_RESTORE);
    if ((record = findMdiClient(client)) == nullptr) return;
    takeBackFrameMenu(*record);
    lendFrameMenu(client, child);
    if ((record = findMdiClient(client)) != nullptr) showFrameTitle(*record);
}

void childNoLongerMaximized(HWND child) {
    MdiClient* record = clientOfChild(child);
    if (record == nullptr || record->maximized != child) return;
    // Cleared first so that showFrameTitle writes the plain title. Dropping frameTitle any earlier
    // would make it return at once and leave the child's name in the frame.
    record->maximized = 0;
    takeBackFrameMenu(*record);
    showFrameTitle(*record);
    record->frameTitle.reset();
}

void maximizedChildRenamed(HWND child) {
    const MdiClient* record = clientOfChild(child);
    if (record != nullptr && record->maximized == child) showFrameTitle(*record);
}

bool keepFrameTitle(HWND client, LPCSTR title) {
    MdiClient* record = findMdiClient(client);
    // Without a kept title the caller must store the text itself; with one, a null title counts as
    // empty.
    if (record == nullptr || !record->frameTitle) return false;
    *record->frameTitle = title != nullptr ? title : "";
    showFrameTitle(*record);
    return true;
}

void refitMaximizedChild(HWND client) {
    const MdiClient* record = findMdiClient(client);
    if (record == nullptr || record->maximized == 0) return;
    const HWND child = record->maximized;
    // The place is normally negative, as set by setMaximizedLimits, which keeps the caption out of
    // sight after the move.
    const MINMAXINFO limits = minMaxInfo(child);
    MoveWindow(child, limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxSize.x,
               limits.ptMaxSize.y, TRUE);
}

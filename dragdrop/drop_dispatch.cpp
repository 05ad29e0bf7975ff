#include "dragdrop/drop_dispatch.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/local_buffer.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/drag_source.h"
#include "dragdrop/drag_targets.h"
#include "dragdrop/transfer_batch.h"
#include "dragdrop/trash_drop.h"
#include "dragdrop/vanished_entries.h"
#include "fileops/dos_paths.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>

namespace {

constexpr UINT CURRENT_DIRECTORY_SIZE = 260;

enum class TargetKind { None, ListItem, DriveButton, Trash, DirectoryWindow };

// The target as the drag left it, taken before its highlight is removed.
struct Drop {
    HWND sourceList;
    HWND targetWindow;
    std::int16_t targetItem;
    TargetKind kind;
    bool iconic;
};

TargetKind kindOf(const DragState& drag) {
    if (drag.targetWindow == 0) return TargetKind::None;
    if (drag.targetItem != 0) return TargetKind::ListItem;
    if (driveNumberOfButton(drag.targetWindow) >= 0) return TargetKind::DriveButton;
    return drag.targetWindow == hwndTrash ? TargetKind::Trash : TargetKind::DirectoryWindow;
}

void showTargetPathFailure() {
    MessageBox(hwndFrame, "Out of local Heap!  File/Dir was not moved.", "Tralo",
               MB_SYSTEMMODAL | MB_ICONHAND);
}

// A zero-filled buffer for the target's path. FALSE after telling the user that the drop
// cannot be made.
BOOL allocateTargetPath(LocalBuffer* path, UINT bytes) {
    return allocateLocalBuffer(path, bytes, showTargetPathFailure);
}

// The entry's path in the window titled as in path: the parent directory for ".." (the bare
// drive when that is a root), else the directory's subdirectory or file of that name.
void makeEntryPath(LPSTR path, LPCSTR name) {
    if (isParentName(name)) {
        cutToDirectory(path);
        cutToDirectory(path);
        return;
    }
    LPSTR backslash = std::strrchr(path, '\\');
    lstrcpy(backslash != nullptr ? backslash + 1 : path, name);
}

// The path of the entry the drop fell on. The target window's tables are locked only while it
// is read: the transfer locks the source's tables, which may be the same.
BOOL readItemPath(HWND targetList, std::int16_t targetItem, LocalBuffer* path) {
    HWND window = GetParent(targetList);
    ListTables tables;
    if (!lockListTables(window, &tables)) return FALSE;
    LRESULT index = SendMessage(targetList, LB_GETTOPINDEX, 0, 0) + targetItem - 1;
    // A list not refreshed since its table shrank shows items that stand for no record.
    BOOL read = index >= 0 && index < tables.count;
    if (read) {
        LPCSTR name = tables.pool + tables.table[index].nameOffset;
        int titleLength = GetWindowTextLength(window);
        read = allocateTargetPath(path, static_cast<UINT>(lstrlen(name) + titleLength + 1));
        if (read) {
            GetWindowText(window, path->text, titleLength + 1);
            makeEntryPath(path->text, name);
        }
    }
    unlockListTables(&tables);
    return read;
}

// Within the trash nothing moves.
bool staysWithinTrash(const Drop& drop) {
    return drop.kind == TargetKind::ListItem && GetParent(drop.sourceList) == hwndTrash &&
           GetParent(drop.targetWindow) == hwndTrash;
}

void dropOnListItem(const Drop& drop) {
    if (staysWithinTrash(drop)) return;
    LocalBuffer path;
    if (!readItemPath(drop.targetWindow, drop.targetItem, &path)) return;
    transferToDirectory(drop.sourceList, path.text);
    freeLocalBuffer(&path);
}

void dropOnDriveButton(const Drop& drop) {
    LocalBuffer path;
    if (!allocateTargetPath(&path, CURRENT_DIRECTORY_SIZE)) return;
    auto drive = static_cast<UINT>(driveNumberOfButton(drop.targetWindow) + 1);
    if (DosGetCurrentDirectory(drive, path.text, CURRENT_DIRECTORY_SIZE)) {
        // DOS answers in OEM; the transfer takes the ANSI of titles and names.
        OemToAnsi(path.text, path.text);
        transferToDirectory(drop.sourceList, path.text);
    } else {
        MessageBox(hwndFrame, "Unable to retrieve current directory", nullptr, MB_ICONEXCLAMATION);
    }
    freeLocalBuffer(&path);
}

void dropOnDirectoryWindow(const Drop& drop) {
    int titleLength = GetWindowTextLength(drop.targetWindow);
    LocalBuffer path;
    if (!allocateTargetPath(&path, static_cast<UINT>(titleLength + 1))) return;
    GetWindowText(drop.targetWindow, path.text, titleLength + 1);
    cutToDirectory(path.text);
    transferToDirectory(drop.sourceList, path.text);
    freeLocalBuffer(&path);
}

void dropOnTarget(const Drop& drop) {
    switch (drop.kind) {
    case TargetKind::None:
        break;
    case TargetKind::ListItem:
        dropOnListItem(drop);
        break;
    case TargetKind::DriveButton:
        dropOnDriveButton(drop);
        break;
    case TargetKind::Trash:
        dropSelectionOnTrash(drop.sourceList, hwndTrash);
        break;
    case TargetKind::DirectoryWindow:
        dropOnDirectoryWindow(drop);
        break;
    }
}

// --- Refreshing --------------------------------------------------------------------------------

// The windows rescanned after one drop: the trash, the target and the source may be one
// window, which is read once.
struct Refreshes {
    HWND windows[3];
    int count;
};

void refreshOnce(Refreshes* refreshes, HWND window) {
    for (int i = 0; i < refreshes->count; ++i) {
        if (refreshes->windows[i] == window) return;
    }
    refreshList(window, nullptr);
    if (refreshes->count < 3) refreshes->windows[refreshes->count++] = window;
}

void refreshAfterDrop(const Drop& drop, bool sourceChanged) {
    Refreshes refreshes{};
    if (appSettings.trashDirty == 1) {
        compactTrash(hwndTrash);
        refreshOnce(&refreshes, hwndTrash);
    }
    // An icon keeps its listing until it is opened; a drive button shows no listing.
    if (drop.kind == TargetKind::ListItem) {
        refreshOnce(&refreshes, GetParent(drop.targetWindow));
    } else if (!drop.iconic &&
               (drop.kind == TargetKind::Trash || drop.kind == TargetKind::DirectoryWindow)) {
        refreshOnce(&refreshes, drop.targetWindow);
    }
    if (appSettings.transferMode == CMD_MOVE || drop.kind == TargetKind::Trash || sourceChanged) {
        refreshOnce(&refreshes, GetParent(drop.sourceList));
    }
}

// Entries gone from the disk behind the source's listing are named and left out before
// anything is dropped; the source is listed again afterwards. Nothing is dropped within the
// trash or on no target.
bool leaveOutVanished(const Drop& drop) {
    if (drop.kind == TargetKind::None || staysWithinTrash(drop)) return false;
    LPCSTR action = drop.kind == TargetKind::Trash         ? "delete"
                    : appSettings.transferMode == CMD_MOVE ? "move"
                                                           : "copy";
    return leaveOutVanishedEntries(drop.sourceList, action);
}

} // namespace

void dispatchDrop(HWND sourceList) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    Drop drop{sourceList, dragState.targetWindow, dragState.targetItem, kindOf(dragState),
              dragState.targetWindow != 0 && IsIconic(dragState.targetWindow) != FALSE};
    // Undone before anything is dropped: a box that the drop shows may cover the target, and
    // what is painted again there no longer holds the rectangle to undo.
    removeTargetHighlight();
    bool sourceChanged = leaveOutVanished(drop);
    dropOnTarget(drop);
    refreshAfterDrop(drop, sourceChanged);
}

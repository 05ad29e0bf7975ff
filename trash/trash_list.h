// The trash list: the full paths of the files and directories dropped on the trash window,
// kept in the window's EntryTable, NamePool and ListHeader until the trash is emptied. What
// the trash holds is left out of every listing and tree size; nothing touches the disk until
// the trash is emptied, or at once under automatic disposal.
//
// Paths are kept in the OEM character set, exactly as dropOnTrash builds them, and handed to
// the file engine as kept: converted to ANSI only where they are drawn or measured.
// Every operation takes the trash window; a window without blocks holds nothing.
#pragma once

#include <platform/types.h>

#include <cstdint>

// Collects the selection of the list box the drag started in (a directory window's) in the
// trash, or under autoDisposal deletes it at once after the question of the confirmation
// policy. 0 all collected; -1 refused (the trash's own items), stopped or failed; under
// autoDisposal the OpResult of the last item (0, 1 or 2) when every item was handled, 0 with
// no items.
std::int16_t dropOnTrash(HWND sourceList, HWND trash);

// Deletes every record's path after the question of the confirmation policy; the records
// deleted (or already gone from the disk) leave the trash, which is then compacted and
// refreshed. Answers the number of records left; MOST_ENTRIES when the trash's blocks cannot
// be locked, and so nothing was deleted.
WORD emptyTrash(HWND trash);

// Removes the records marked gone, keeping the order of the others. The caller has the trash
// refreshed afterwards.
void compactTrash(HWND trash);

// Sorts and measures the records and fills the trash's list box with them; minimizes the
// trash window when it is empty. 1 done, 0 when the blocks cannot be locked. Called through
// refreshList only.
int refreshTrash(HWND trash);

// Whether the program or the trash window may close: an empty trash may; otherwise the user
// is asked whether to empty it first. 1 may close, 0 refused.
BOOL queryCloseTrash(HWND trash);

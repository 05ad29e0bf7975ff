// The trash list: the full paths of the files and directories dropped on the trash window,
// kept in the window's EntryTable, NamePool and ListHeader until the trash is emptied. What
// the trash holds is left out of every listing and tree size; nothing touches the disk until
// the trash is emptied, or at once under automatic disposal.
//
// Paths are kept in the OEM character set, exactly as the drop hands them over, and handed to
// the file engine as kept: converted to ANSI only where they are drawn or measured.
// Every operation takes the trash window; a window without blocks holds nothing. The set of
// paths the rest of the program asks about is fileops/trashed_paths.h.
#pragma once

#include "base/entry_table.h"
#include "base/operation_questions.h"

#include <platform/types.h>

#include <cstdint>
#include <span>
#include <string>

// One entry dropped on the trash: its record in the directory window it came from (copied
// whole: attributes, size, date and time) and its full OEM path.
struct DroppedEntry {
    DirEntry record;
    std::string path;
};

// Collects the entries in the trash, in their order, or under autoDisposal deletes them at
// once after the question of the drop's confirmation policy. 0 all collected; -1 stopped or
// failed; under autoDisposal the OpResult of the last entry (0, 1 or 2) when every entry was
// handled, 0 with no entries.
std::int16_t dropOnTrash(HWND trash, std::span<const DroppedEntry> entries,
                         OperationQuestions* questions);

// Deletes every record's path after the question of the confirmation policy; the records
// deleted (or already gone from the disk) leave the trash, which is then compacted and
// refreshed. An entry that will not go is named with the reason: the user goes on with the
// rest, its record staying, or stops there. Answers the number of records left; MOST_ENTRIES
// when the trash's blocks cannot be locked, and so nothing was deleted.
DWORD emptyTrash(HWND trash);

// Removes the records marked gone, keeping the order of the others. The caller has the trash
// refreshed afterwards.
void compactTrash(HWND trash);

// Sorts and measures the records and fills the trash's list box with them; minimizes the
// trash window when it is empty. 1 done, 0 when the blocks cannot be locked. The trash
// window's answer to refreshList (WM_REFRESH_LIST).
int refreshTrash(HWND trash);

// Whether the program or the trash window may close: an empty trash may; otherwise the user
// is asked whether to empty it first. 1 may close, 0 refused: the answer Cancel, or a stop at
// an entry that would not be deleted.
BOOL queryCloseTrash(HWND trash);

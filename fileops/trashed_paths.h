// The trashed paths: the set of full paths that the trash holds, as the rest of the program
// needs it. A listing and a tree size leave those paths out (isInTrash), and a deletion marks
// the records of its path gone (markTrashEntryGone), so that an entry deleted by another road
// does not stay listed in the trash.
//
// The paths are the records of the trash window's EntryTable and NamePool (OEM, compared byte
// for byte). trash/ owns them: it adds the records, compacts the gone ones away and keeps the
// index below in step as it does. Everyone else reads the set or marks records gone through
// the functions here, which alone write appSettings.trashDirty.
//
// The index looks a path up without a walk of the table. It speaks for one trash window's
// EntryTable at a time and counts its records, gone ones included, as the table does until
// compaction; one look-up that finds it speaking for another window, another table or another
// count builds it again from the table.
#pragma once

#include "base/entry_table.h"

#include <platform/types.h>

// --- The set, for every folder ---------------------------------------------------------------

// TRUE when some record of that trash window, gone or not until compaction, holds exactly that
// OEM path. A window without blocks (or 0) holds nothing.
BOOL isInTrash(HWND trash, LPCSTR path);

// TRUE when some record of that trash window, gone or not until compaction, holds a path
// below that directory (an OEM path without a trailing backslash), at any depth.
BOOL trashHoldsBelow(HWND trash, LPCSTR directory);

// A path (OEM) left the disk: every record of that trash window holding exactly it is marked
// gone, and trashDirty is set when one was.
void markTrashEntryGone(HWND trash, LPCSTR path);

// One record of the trash's table left the trash (moved out of it, or deleted while it was
// emptied): it is marked gone and trashDirty is set, until compaction removes it.
void markTrashRecordGone(DirEntry* record);

// The trash was refreshed after its compaction: trashDirty is cleared.
void clearTrashDirty();

// --- The trash's blocks, for trash/ ----------------------------------------------------------

// The three blocks of the trash, locked for one operation.
struct TrashBlocks {
    HWND trash;
    DirEntry* table;
    char* pool;
    ListHeader* header;
};

// All three, or none left locked.
BOOL lockTrash(HWND trash, TrashBlocks* blocks);
void unlockTrash(TrashBlocks* blocks);
// The path of one record of the locked blocks.
LPCSTR trashPathOf(const TrashBlocks& blocks, DWORD record);
// The number of records, gone ones included; FALSE when the header cannot be locked.
BOOL readTrashCount(HWND trash, DWORD* count);

// --- Keeping the index in step, for trash/ ---------------------------------------------------

// Builds the index again from the locked blocks when it speaks for another table or count.
void bringTrashIndexInStep(const TrashBlocks& blocks);
// One record with that path added to the table, or removed from it.
void addToTrashIndex(LPCSTR path);
void removeFromTrashIndex(LPCSTR path);

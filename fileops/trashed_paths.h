// The paths the trash's table holds, by their bytes, so that asking whether a path is in the
// trash costs one look-up rather than a walk of the table: a listing asks it for every entry
// it finds, and the file engine for every file it deletes.
//
// The index speaks for one trash window's EntryTable at a time and counts its records, gone
// ones included, as the table does until compaction. Every operation that adds or removes
// records keeps it in step; one that finds it speaking for another window, another table or
// another count builds it again from the table.
#pragma once

#include "base/entry_table.h"

#include <platform/types.h>

bool trashIndexInStep(HWND trash, HLOCAL tableBlock, WORD count);
// From the locked table and pool of that trash window.
void rebuildTrashIndex(HWND trash, HLOCAL tableBlock, const DirEntry* table, WORD count,
                       const char* pool);

// One record with that path added to the table, or removed from it.
void addToTrashIndex(LPCSTR path);
void removeFromTrashIndex(LPCSTR path);

// Whether some record of the table holds exactly that path.
bool trashIndexHolds(LPCSTR path);

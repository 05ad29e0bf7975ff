// The sort order of every listing, a directory window's and the trash's: by name, date or
// size as appSettings.sortCommand says, reversed under VIEW_REVERSE, or the order of the disk.
#pragma once

#include "base/entry_table.h"

#include <platform/types.h>

// Sorts the count records of a locked EntryTable whose names lie in the locked NamePool at
// names: names ascending (lstrcmp), later dates and larger sizes first. Don't Sort leaves
// them as they are. In place, in n log n comparisons: a table of a million records needs no
// second one beside it.
void sortEntries(DirEntry* table, DWORD count, const char* names);

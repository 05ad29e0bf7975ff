// Bringing a list window up to date: a directory window is read again from the disk,
// filtered, measured and sorted into its tables and list box; the trash and the Disk Free
// Space window are handed to their own refreshes. Also the sort order of every list and the
// size of a directory tree.
#pragma once

#include <platform/types.h>

#include <cstdint>

// window: any window, or 0. path: nullptr to read the window's directory again (keeping the
// first visible item), a directory path (ANSI, with or without a trailing backslash), or a
// text beginning with ".." for the parent of the window's directory; for the Disk Free Space
// window, a text whose first character names the one drive to count again. 1 when the
// listing was rebuilt, else 0.
int refreshList(HWND window, LPCSTR path);

// The qsort comparator of two DirEntry records, by appSettings.sortCommand (later dates and
// larger sizes first, names ascending) and reversed under VIEW_REVERSE. Names are read
// through namePoolBase.
int compareEntries(const void* a, const void* b);

// The total of the sizes of every file below a directory (a full OEM path without a trailing
// backslash), hidden and system files too, leaving out what the trash holds.
std::uint64_t treeSize(LPCSTR path);

// The entry's attributes: its DOS attribute byte, with ATTR_EXECUTABLE when the text after
// the name's first '.' is one of the blank-separated words of programExtensions.
WORD entryAttributes(LPCSTR name, BYTE dosAttributes, LPCSTR programExtensions);

// The include filter: the entry's type (directory, else executable, else plain file) must be
// in typeMask (INCLUDE_DIRECTORIES ...), and one of its attribute classes in attrMask
// (INCLUDE_NORMAL ...): read-only, hidden or system, archive, or neither read-only, hidden
// nor system.
BOOL includedByFilter(WORD attributes, WORD typeMask, WORD attrMask);

// What a drop reads from the list it was dragged from: the selected items, the source window's
// tables, and the full OEM path of each entry of a directory window, built from its title.
#pragma once

#include "base/entry_table.h"
#include "base/local_buffer.h"

#include <platform/types.h>

// The selected items of a list box, in ascending order, in a moveable global block locked
// while it is held.
struct DragSelection {
    HGLOBAL block;
    int* indexes;
    UINT count;
};

// Fetches the selection. FALSE after telling the user that memory ran out; nothing is held.
BOOL fetchDragSelection(HWND listBox, DragSelection* selection);
// The same with the caller's own message for either failure; nullptr shows none.
BOOL fetchDragSelection(HWND listBox, DragSelection* selection, void (*showFailure)());
void releaseDragSelection(DragSelection* selection);
// Drops the items past the table's count: a list not refreshed since its table shrank shows
// items that stand for no record.
void keepListedIndexes(DragSelection* selection, DWORD count);

// A list window's EntryTable and NamePool, locked for one drop, with the number of records.
struct ListTables {
    HWND window;
    DirEntry* table;
    char* pool;
    DWORD count;
};

// FALSE after "Unable to lock memory"; nothing is left locked.
BOOL lockListTables(HWND listWindow, ListTables* tables);
// The same with the caller's own message; nullptr shows none.
BOOL lockListTables(HWND listWindow, ListTables* tables, void (*showFailure)());
void unlockListTables(ListTables* tables);

// The entries' paths of one directory window: its directory (the title without its pattern)
// and a backslash, behind which each entry's name is written.
struct SourcePath {
    LocalBuffer buffer;
    LPSTR name;       // where the entries' names go
    int parentLength; // where the directory's parent ends: C:\A for C:\A\B, C: for C:\A
};

// Reads the window's title into a new buffer. FALSE after "Out of Local Heap!".
BOOL beginSourcePath(SourcePath* path, HWND directoryWindow);
// The same with the caller's own message; nullptr shows none.
BOOL beginSourcePath(SourcePath* path, HWND directoryWindow, void (*showFailure)());
// The full OEM path of the entry listed under that (ANSI) name; the parent-directory entry
// stands for the parent of the listed directory. Valid until the next call.
LPCSTR sourcePathOf(SourcePath* path, LPCSTR listedName);
void endSourcePath(SourcePath* path);

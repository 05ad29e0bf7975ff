// What every list window shares, a directory window and the trash window alike: the
// subclassed list box below a header strip, the window's three blocks, the columns of its
// items, the totals the strip shows and the selection totals behind them.
#pragma once

#include "base/entry_table.h"

#include <platform/types.h>

// Creates the window's list box with that style (child id LIST_BOX_ID, placed by WM_SIZE),
// subclasses it with LISTBOXPROC through listBoxProcInstance, keeping its own procedure in
// the window's long GWL_LIST_BOX_PROC, gives the list box class the arrow cursor and keeps the
// list box in word GWW_LIST_BOX.
HWND createListBox(HWND window, DWORD style);

// Allocates the EntryTable, a NamePool of poolSize bytes and a zeroed ListHeader, all
// moveable, into the window words. FALSE when one of them cannot be had: the others are
// freed again and the words stay 0; telling the user is the caller's part.
BOOL allocateListBlocks(HWND window, UINT poolSize);
void freeListBlocks(HWND window);

// The widths of a listing's columns in pixels, as a refresh measures them.
struct ColumnWidths {
    WORD name;
    WORD size;
    WORD date; // never measured
};

// What every refresh measures from: 12, 9 and 19 average characters.
ColumnWidths leastColumnWidths();
// Widens a column to hold a text of that extent (GetTextExtent's answer) and a character more.
void widenColumn(WORD* width, DWORD extent);
// One item across: its picture, its name and the columns that the view shows.
WORD itemWidth(const ColumnWidths& widths, WORD viewFlags);
// The header after a refresh: no selection, the view of the settings with the widths measured
// for it, and the width and height of one item.
void writeColumns(ListHeader* header, const ColumnWidths& widths);

// The top lineHeight pixels of the client area, above the black line.
RECT headerStrip(HWND window);
// Fills the rest of the client area with the list box.
void placeListBox(HWND window);

// The totals of the header strip, each text drawn where the one before ended, from
// (charWidth, 1): the count and bytes of the entries (emptyText instead when there are none;
// nullptr for nothing), then the count and bytes of the selection when there is one.
void drawListTotals(HDC dc, const ListHeader& header, LPCSTR emptyText);
// How far from the strip's left edge those totals reach.
int listTotalsWidth(const ListHeader& header);
// The black line under the header strip, across the client area.
void drawHeaderRule(HDC dc, HWND window);

// The list box told of a new selection: the header's selected count and bytes are counted
// again and the header strip is repainted.
void updateSelectionTotals(HWND window);

// WM_MEASUREITEM and WM_DRAWITEM from the list: every item is lineHeight high and drawn by
// drawEntry. Answers 0.
LRESULT ownerDrawItem(UINT message, LPARAM lParam);

// WM_MDIACTIVATE: hwndActive and hwndActiveList name the window and its list box while it
// is active, and 0 once it is not (noteActiveChild).
void trackActivation(HWND window, BOOL activated);

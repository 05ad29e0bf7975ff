// Drawing one item of a list window's owner-drawn list, in a directory window and in the
// trash window alike: the picture of the entry's kind, its name and, as the last scan laid
// out the columns, its size and the date and time of its last change in the user's
// international format. A selected item shows inverted.
#pragma once

#include "base/entry_table.h"

#include <platform/controls.h>
#include <platform/types.h>

// WM_DRAWITEM of a list (control id LIST_BOX_ID or above). The item's data is the window
// that owns the tables, its index the entry's. A whole item is drawn on the background the
// list box has erased; a change of selection only inverts the item, by the colour of its
// top-left pixel (the pictures' white corner), so that any number of such changes leaves it
// inverted exactly while it is selected. A change of focus draws nothing.
void drawEntry(const DRAWITEMSTRUCT* draw);

// The size column's text of an entry: its size with the thousands separator, after a '>'
// when it is a lower bound. In numberText (base/locale.h), until the next number is formatted.
LPCSTR entrySizeText(const DirEntry& entry);

// Room for either text below with its terminator.
constexpr int ENTRY_TEXT_SIZE = 16;

// A DOS date as the date column shows it: two-digit numbers in the order of iDate, sDate
// between them, three blanks after them (" 3/05/93   ").
void formatEntryDate(WORD date, LPSTR text);
// A DOS time as the date column shows it after the date, in hours and minutes: a 24-hour
// clock and a blank when iTime is 1 ("14:07 "), else a 12-hour clock with s1159 or s2359
// (" 2:07 PM").
void formatEntryTime(WORD time, LPSTR text);

// The include filter that every directory scan applies: what kind of entry a found name is
// (directory, program or plain file) and whether the filter of the settings lets it through.
#pragma once

#include <platform/types.h>

// The entry's attributes: its DOS attribute byte, with ATTR_EXECUTABLE when the text after
// the name's first '.' is one of the blank-separated words of programExtensions.
WORD entryAttributes(LPCSTR name, BYTE dosAttributes, LPCSTR programExtensions);

// The include filter: the entry's type (directory, else executable, else plain file) must be
// in typeMask (INCLUDE_DIRECTORIES ...), and one of its attribute classes in attrMask
// (INCLUDE_NORMAL ...): read-only, hidden or system, archive, or neither read-only, hidden
// nor system.
BOOL includedByFilter(WORD attributes, WORD typeMask, WORD attrMask);

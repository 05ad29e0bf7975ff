// What the tree operations share about searching a directory.
#pragma once

#include <platform/types.h>

// Behind a directory's path: a backslash, an 8.3 name of up to 12 characters and the zero.
constexpr UINT NAME_ROOM = 14;
// Read-only, hidden, system and directory entries: everything but volume labels.
constexpr UINT SEARCH_ATTRIBUTES = 0x17;

// "." and "..", passed over by name, so that a listing that does not give them first loses
// no real entry and a tree operation never climbs out of its tree.
inline bool isDotEntry(LPCSTR name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

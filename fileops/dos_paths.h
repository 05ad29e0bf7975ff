// The rules of DOS paths and directory searches that every folder walking the disk shares.
#pragma once

#include <platform/types.h>

// Behind a directory's path: a backslash, an 8.3 name of up to 12 characters and the zero.
constexpr UINT NAME_ROOM = 14;
// A temporary name (~TRxxxxx.TMP) in place of the shortest name: what a path may grow by.
constexpr UINT TEMPORARY_NAME_LENGTH = 12;
// Read-only, hidden, system and directory entries: everything but volume labels.
constexpr UINT SEARCH_ATTRIBUTES = 0x17;

// ".": the directory itself.
inline bool isCurrentName(LPCSTR name) {
    return name[0] == '.' && name[1] == '\0';
}

// "..", and a listing's parent-directory entry, whose stored name begins with it.
inline bool isParentName(LPCSTR name) {
    return name[0] == '.' && name[1] == '.';
}

// "." and ".." exactly, passed over by name, so that a listing that does not give them first
// loses no real entry and a tree operation never climbs out of its tree.
inline bool isDotEntry(LPCSTR name) {
    return isCurrentName(name) || (isParentName(name) && name[2] == '\0');
}

// A drive letter and its colon alone ("C:"), which stands for a directory of that drive.
inline bool isBareDrive(LPCSTR path) {
    return path[0] != '\0' && path[1] == ':' && path[2] == '\0';
}

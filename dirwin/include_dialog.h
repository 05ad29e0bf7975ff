// The Include dialog (template "Include"): edits the include filter that every directory scan
// applies, the name pattern, the entry types and the attribute classes of appSettings. Every
// character DOS does not allow in a name is caught as it enters the pattern field.
#pragma once

#include <platform/types.h>

// Control identifiers of the template.
constexpr int ID_INCLUDE_PATTERN = 200;
constexpr int ID_INCLUDE_DIRECTORIES = 201;
constexpr int ID_INCLUDE_FILES = 202;
constexpr int ID_INCLUDE_EXECUTABLES = 203;
constexpr int ID_INCLUDE_NORMAL = 204;
constexpr int ID_INCLUDE_READ_ONLY = 205;
constexpr int ID_INCLUDE_ARCHIVE = 206;
constexpr int ID_INCLUDE_HIDDEN = 207;

// The dialog procedure. OK stores the pattern ("*.*" for an empty field) and the checked
// boxes and ends the dialog with TRUE; Cancel ends it with FALSE and changes nothing.
LRESULT INCLUDE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the filter lets everything through: pattern "*.*" (with case), every type and
// every attribute class. The View menu's "&All" is checked then, else "&Include...".
BOOL isAllIncludeFilter();
// Makes the filter that one, as "&All" does.
void setAllIncludeFilter();
// The filter of a new start: every name and type, but only the normal attribute class.
void resetIncludeFilter();

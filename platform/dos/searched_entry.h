// The status a search took last, of the entry it found: a tree copy opens each file right
// after the search found it, and need not look at it again before the open.
//
// An entry's name keeps leading to the same file for as long as its directory does not
// change, and any change of its entries stamps the directory with a new time of change. So
// while the directory shows the time it had when the search began, and that time was settled
// then (change_time.h), the entry is the file the search saw, of the same kind. Its permissions
// may have changed since (that stamps the file, not the directory): only its kind is to be
// relied on.
#pragma once

#include <sys/stat.h>

#include <string_view>

namespace dos {

// A search of the directory that had `directory` as its status when the search began, and
// whose time of change was settled then, took the status of its entry hostName.
void noteSearchedEntry(const struct stat& directory, std::string_view hostName,
                       const struct stat& entry);
// The status the last search took of hostName in the directory, now of status `directory`,
// while the entry cannot have changed since; nullptr when it may have or none was taken.
const struct stat* searchedEntry(const struct stat& directory, std::string_view hostName);

} // namespace dos

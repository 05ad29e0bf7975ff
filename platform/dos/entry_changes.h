// Shared steps of the services that add or remove a directory entry.
#pragma once

#include "dos/path_walk.h"

#include <functional>
#include <string>

namespace dos {

// 0 when the walk ends at a free name that may be created (a valid 8.3 name that is no
// device, in a reachable directory); else the DOS error.
int newEntryError(const Walk& walk);

// Renames without replacing what is there (errno EEXIST then); file systems without that
// flag get a check first.
bool renameNoReplace(int fromDirectory, const std::string& fromName, int toDirectory,
                     const std::string& toName);

// Keep the walked directory's cached names and open descriptor in step with a change made
// there: an entry added, removed, or any change of its names.
void noteChange(const Walk& walk, const std::function<void(DirectoryNames&)>& change);
void noteAdded(const Walk& walk, const std::string& hostName);
void noteRemoved(const Walk& walk, const std::string& hostName);
// The entry `fromName` in the directory `from` walked to became `toName` in that of `to`.
void noteRenamed(const Walk& from, const std::string& fromName, const Walk& to,
                 const std::string& toName);

} // namespace dos

// Shared steps of the services that add or remove a directory entry.
#pragma once

#include "dos/path_walk.h"

namespace dos {

// 0 when the walk ends at a free name that may be created (a valid 8.3 name that is no
// device, in a reachable directory); else the DOS error.
int newEntryError(const Walk& walk);

// Keep the walked directory's cached names in step with an entry added or removed there.
void noteAdded(const Walk& walk, const std::string& hostName);
void noteRemoved(const Walk& walk, const std::string& hostName);

} // namespace dos

// What an open search of find first and find next holds, for the layer's other services.
#pragma once

#include "dos/open_directories.h"

#include "platform/types.h"

#include <memory>
#include <string_view>

namespace dos {

// The directory the search of that handle holds, and the host name of the entry it found last
// (valid while the search stays open); false when the search is closed, found no entry yet
// but a dot entry, or its directory is gone.
bool lastFoundBy(DWORD search, std::shared_ptr<OpenDirectory>& directory,
                 std::string_view& hostName);

} // namespace dos

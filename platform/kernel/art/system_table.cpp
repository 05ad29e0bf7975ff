// The system's resource table, found with instance 0.
#include "system_resources.h"

#include "system_art.h"

#include <iterator>

const ResourceTable systemResources = {systemArt::entries, std::size(systemArt::entries)};

// The program's resource table: every resource the program loads by name.
#include <platform/resource.h>

#include "art.h"

#include <iterator>

const ResourceTable applicationResources = {programArt::entries, std::size(programArt::entries)};

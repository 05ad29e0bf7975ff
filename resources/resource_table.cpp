// The program's resource table: every resource the program loads by name.
#include <platform/resource.h>

#include "art.h"
#include "dialogs.h"
#include "menu.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Each kind of resource lists its own entries; the table holds them all, one after another.
template <std::size_t... Counts> constexpr auto joined(const ResourceEntry (&... lists)[Counts]) {
    std::array<ResourceEntry, (Counts + ...)> all{};
    auto next = all.begin();
    ((next = std::copy(std::begin(lists), std::end(lists), next)), ...);
    return all;
}

constexpr auto allEntries =
    joined(programArt::entries, programMenus::entries, programDialogs::entries);

} // namespace

const ResourceTable applicationResources = {allEntries.data(), allEntries.size()};

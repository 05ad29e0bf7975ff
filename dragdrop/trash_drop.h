// A drop of a directory window's selection on the trash: the drag's records become the full
// OEM path of each selected entry, which the trash collects (trash/trash_list.h), or deletes
// at once under automatic disposal.
#pragma once

#include <platform/types.h>

#include <cstdint>

// sourceList: the list box the drag started in. Reads the source window's directory from its
// title ("Out of Local Heap!" when it cannot) and its selection ("Out of global memory"), and
// hands the entries to dropOnTrash with the drop's own questions of the settings; under
// autoDisposal the Disk Free Space window, when open, then counts the source drive again.
// Answers dropOnTrash's result; -1 for the trash's own items, which stay, and for a failure
// before anything was handed over.
std::int16_t dropSelectionOnTrash(HWND sourceList, HWND trash);

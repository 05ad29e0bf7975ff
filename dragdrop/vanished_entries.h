// Entries deleted behind a listing's back, found as a drop begins: each selected entry that
// no longer exists is named to the user and taken out of the selection, so that the drop goes
// on with the rest and the source is listed again afterwards.
#pragma once

#include <platform/types.h>

// sourceList: the list box the drag started in; action: what the drop does with the entries
// ("move", "copy" or "delete"), as the message says it. Shows "Unable to <action> <path>.  It
// no longer exists" for each selected entry gone from the disk, deselects it and marks its
// path gone in the trash. Answers whether any was.
bool leaveOutVanishedEntries(HWND sourceList, LPCSTR action);

// The transfer of a dragged selection into a target: every selected entry of a directory
// window, or of the trash, is moved or copied one by one, under the transfer mode and the
// confirmation policy of the settings as the drop begins (questionsOfSettings), with the
// refusal of a transfer into itself or of two entries to one destination, the question
// whether to go on after a failure, and the entries that left the trash marked gone there.
#pragma once

#include <platform/types.h>

// sourceList: the list box the drag started in. target (ANSI): a directory, a bare drive
// ("C:"), a drive's root ("C:\"), a file (the entry the drop fell on), or a path that does not
// exist yet. The caller refreshes the windows afterwards; the Disk Free Space window is
// refreshed here.
void transferToDirectory(HWND sourceList, LPCSTR target);

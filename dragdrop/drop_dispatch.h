// The end of a drag: the selection of the list it started in goes to the target that
// DragState names, and every window whose listing the drop may have changed is refreshed.
#pragma once

#include <platform/types.h>

// Drops the selection of sourceList on the current target: a list item (into that
// subdirectory, into the parent for "..", onto that file), a drive button (its current
// directory), the trash (collected, or disposed of under autoDisposal) or a directory window
// or its icon (its directory). Then the trash is compacted and refreshed when entries left
// it, the target's window is refreshed (an icon and a drive button are not) and, under move
// or for a drop on the trash, the source window too. The target's highlight is gone
// afterwards; ending the drag is the caller's part.
void dispatchDrop(HWND sourceList);

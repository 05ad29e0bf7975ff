// LISTBOXPROC: the subclass of every list box of the program, the list of each directory
// window and of the trash window, installed through listBoxProcInstance. It adds to the
// extended-selection list box: Enter opens as a double click does, a right click toggles one
// item, and a left press on a selected item drags the whole selection to a drop target
// (dragdrop/drag_targets.h), where the release drops it (dragdrop/drop_dispatch.h).
#pragma once

#include <platform/types.h>

// Every message that it does not consume goes to the list box's own procedure, which the
// list's parent keeps in its long GWL_LIST_BOX_PROC.
LRESULT LISTBOXPROC(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam);

// LISTBOXPROC: the subclass of every list box of the program, the list of each directory
// window and of the trash window, installed through listBoxProcInstance.
#pragma once

#include <platform/types.h>

// Enter opens the lowest selected item as a double click does; every other message goes to
// the list box's own procedure, which the list's parent keeps in its long GWL_LIST_BOX_PROC.
LRESULT LISTBOXPROC(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam);

// Brushes of the system colours, for the default control colours; made again when the
// colours change.
#pragma once

#include <platform/types.h>

HBRUSH systemColourBrush(int colourIndex);
// From now on a change of the system colours reaches every top-level window as
// WM_SYSCOLORCHANGE, and everything is painted again.
void listenToSystemColours();

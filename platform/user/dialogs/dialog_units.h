// Dialog units: templates give positions and sizes in quarters of the system font's average
// character width and eighths of its height, so a dialog keeps its proportions at any font
// size.
#pragma once

#include <platform/dialog.h>

// A rectangle given by its corner and size in dialog units, in pixels.
RECT dialogUnitsToPixels(int x, int y, int width, int height);
// The fewest dialog units that hold that many pixels.
int dialogWidthFor(int pixels);
int dialogHeightFor(int pixels);

// The screen's logical pixels per inch, which size the system font.
#pragma once

namespace gdi {

// 96 by 96 unless set; the platform's settings may change them before the program starts.
void setLogicalPixelsPerInch(int x, int y);
int logicalPixelsX();
int logicalPixelsY();

} // namespace gdi

// The pixels a device context draws into: the screen or the selected bitmap.
#pragma once

#include "gdi/objects.h"

namespace gdi {

struct Surface {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool monochrome = false;
    bool screen = false;

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    RECT bounds() const { return {0, 0, width, height}; }
};

// Valid until the screen changes size or the device context selects another bitmap.
Surface surfaceOf(const DeviceContext& dc);

// A colour as it lands on the surface: itself, or the nearer of black and white.
Pixel pixelOn(const Surface& surface, COLORREF color);

} // namespace gdi

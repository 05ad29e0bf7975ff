// A mouse pointer as the host shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace display {

// One 0xAARRGGBB value per pixel, rows from the top; alpha 0 is transparent.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace display

// Pixels as the surfaces hold them: 0x00RRGGBB. A monochrome surface holds only black
// (0, bit 0) and white (0xFFFFFF, bit 1), so every bitwise operation keeps it two-coloured.
#pragma once

#include <platform/types.h>

#include <cstdint>

namespace gdi {

using Pixel = std::uint32_t;

constexpr Pixel BLACK_PIXEL = 0x000000;
constexpr Pixel WHITE_PIXEL = 0xFFFFFF;

constexpr Pixel pixelOf(COLORREF color) {
    return (static_cast<Pixel>(GetRValue(color)) << 16) |
           (static_cast<Pixel>(GetGValue(color)) << 8) | GetBValue(color);
}

constexpr COLORREF colorOf(Pixel pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
}

// A pen, brush or text colour drawn on a monochrome surface: the nearer of black and white.
constexpr Pixel nearestMonochrome(Pixel pixel) {
    const unsigned red = (pixel >> 16) & 0xFF;
    const unsigned green = (pixel >> 8) & 0xFF;
    const unsigned blue = pixel & 0xFF;
    return red * 30 + green * 59 + blue * 11 >= 128 * 100 ? WHITE_PIXEL : BLACK_PIXEL;
}

} // namespace gdi

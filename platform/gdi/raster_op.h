// Ternary raster operations: any combination of pattern, source and destination, evaluated
// by one rule from the operation's code.
#pragma once

#include "gdi/pixel.h"

namespace gdi {

// The operation's index: bits 16-23 of its code (SRCCOPY 0xCC, MERGECOPY 0xC0, ...).
constexpr BYTE ropIndex(DWORD rop) {
    return static_cast<BYTE>(rop >> 16);
}

// Whether the result depends on each operand at all.
constexpr bool usesPattern(BYTE index) {
    return ((index >> 4) ^ index) & 0x0F;
}
constexpr bool usesSource(BYTE index) {
    return ((index >> 2) ^ index) & 0x33;
}
constexpr bool usesDestination(BYTE index) {
    return ((index >> 1) ^ index) & 0x55;
}

// Bit by bit: result = (index >> (pattern * 4 + source * 2 + destination)) & 1.
constexpr Pixel applyRop(BYTE index, Pixel pattern, Pixel source, Pixel destination) {
    Pixel result = 0;
    for (int term = 0; term < 8; ++term) {
        if ((index >> term & 1) == 0) continue;
        result |= (term & 4 ? pattern : ~pattern) & (term & 2 ? source : ~source) &
                  (term & 1 ? destination : ~destination);
    }
    return result & WHITE_PIXEL;
}

} // namespace gdi

/*
 * Converts between dialog units and pixels with the system font's base units, which are asked for
 * at each conversion. Going to pixels rounds to the nearest; going to units rounds up, so that
 * what was measured in pixels still fits.
 */
#include "user/dialogs/dialog_units.h"

#include "gdi/system_font.h"

namespace {

POINT baseUnits() {
    return gdi::systemFont().dialogBaseUnits();
}

// units * base / perBase, to the nearest pixel.
int toPixels(int units, int base, int perBase) {
    return (units * base * 2 + perBase) / (perBase * 2);
}

// With a base of 8, 33 pixels give (33 * 4 + 7) / 8 = 17 units, which are 34 pixels; 16 units
// would hold only 32.
int toUnitsRoundingUp(int pixels, int base, int perBase) {
    return (pixels * perBase + base - 1) / base;
}

constexpr int unitsPerBaseX = 4;
constexpr int unitsPerBaseY = 8;

} // namespace

DWORD GetDialogBaseUnits() {
    const POINT base = baseUnits();
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(base.x), static_cast<WORD>(base.y)));
}

RECT dialogUnitsToPixels(int x, int y, int width, int height) {
    const POINT base = baseUnits();
    const int left = toPixels(x, base.x, unitsPerBaseX);
    const int top = toPixels(y, base.y, unitsPerBaseY);
    return {left, top, left + toPixels(width, base.x, unitsPerBaseX),
            top + toPixels(height, base.y, unitsPerBaseY)};
}

int dialogWidthFor(int pixels) {
    return toUnitsRoundingUp(pixels, baseUnits().x, unitsPerBaseX);
}

int dialogHeightFor(int pixels) {
    return toUnitsRoundingUp(pixels, baseUnits().y, unitsPerBaseY);
}

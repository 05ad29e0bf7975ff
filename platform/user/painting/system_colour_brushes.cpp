/*
 * Keeps one solid brush for each system colour in a shared table, made when first asked for. After
 * listenToSystemColours, a colour change empties the table before it tells the top-level windows
 * and invalidates the screen, so that painting fetches brushes of the new colours.
 */
#include "user/painting/system_colour_brushes.h"

#include "gdi/system_colors.h"

#include <platform/gdi.h>
#include <platform/user.h>

#include "user/windows/window_table.h"

#include <array>

namespace {

std::array<HBRUSH, gdi::systemColorCount>& brushes() {
    static std::array<HBRUSH, gdi::systemColorCount> made{};
    return made;
}

void coloursChanged() {
    for (HBRUSH& brush : brushes()) {
        if (brush != 0) DeleteObject(brush);
        brush = 0;
    }
    // A copy, as a window may be created or destroyed while handling the message.
    const std::vector<HWND> topLevel = desktopWindow().children;
    for (HWND hwnd : topLevel)
        SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(0, nullptr, TRUE);
}

} // namespace

// The table keeps ownership: callers must not delete the brush, nor hold it across a colour
// change. An index out of range gives 0.
HBRUSH systemColourBrush(int colourIndex) {
    if (colourIndex < 0 || colourIndex >= gdi::systemColorCount) return 0;
    HBRUSH& brush = brushes()[static_cast<std::size_t>(colourIndex)];
    if (brush == 0) brush = CreateSolidBrush(GetSysColor(colourIndex));
    return brush;
}

void listenToSystemColours() {
    gdi::setSystemColorListener(coloursChanged);
}

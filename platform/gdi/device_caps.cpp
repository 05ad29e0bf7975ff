/*
 * Answers queries about the screen's size, colour depth and logical resolution. The setter, the
 * getters and GetDeviceCaps share one stored pair of resolutions, so a change shows in the next
 * query.
 */
#include "gdi/device_caps.h"

#include "gdi/device_context.h"

#include <display/backend.h>
#include <platform/gdi.h>

#include <algorithm>

namespace gdi {

namespace {

struct PixelsPerInch {
    int x = 96;
    int y = 96;
};

PixelsPerInch& pixelsPerInch() {
    static PixelsPerInch current;
    return current;
}

} // namespace

void setLogicalPixelsPerInch(int x, int y) {
    // Each axis is held to 24 to 960, so 0 becomes 24.
    pixelsPerInch() = {std::clamp(x, 24, 960), std::clamp(y, 24, 960)};
}

int logicalPixelsX() {
    return pixelsPerInch().x;
}
int logicalPixelsY() {
    return pixelsPerInch().y;
}

} // namespace gdi

using namespace gdi;

int GetDeviceCaps(HDC hdc, int index) {
    // The handle only has to name a live device context; memory ones get the screen's figures too.
    if (findDC(hdc) == nullptr) return 0;
    switch (index) {
    case HORZRES:
        return display::screen().width();
    case VERTRES:
        return display::screen().height();
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return logicalPixelsX();
    case LOGPIXELSY:
        return logicalPixelsY();
    default:
        return 0;
    }
}

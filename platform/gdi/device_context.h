// Device contexts: the screen seen through a window's visible region, and memory device
// contexts drawing into a bitmap.
#pragma once

#include "gdi/objects.h"

namespace gdi {

// A device context on the screen, for a window: logical 0,0 lies at origin (screen pixels)
// and only the visible region (screen pixels) is drawn. Free it with DeleteDC. The window
// manager makes these for GetDC and BeginPaint, with the window's visible region.
HDC createScreenDC(POINT origin, const Region& visible);

inline DeviceContext* findDC(HDC hdc) {
    return find<DeviceContext>(hdc);
}

} // namespace gdi

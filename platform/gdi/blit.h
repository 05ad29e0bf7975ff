// Block transfers: every raster operation on a rectangle, with or without a source.
#pragma once

#include "gdi/objects.h"

namespace gdi {

struct BlitRequest {
    DeviceContext* destination;
    RECT area;    // logical coordinates of the destination
    HBRUSH brush; // the pattern; a system colour index + 1 stands for that colour
    BYTE rop;     // ropIndex of the operation
    const DeviceContext* source = nullptr; // when the operation uses the source
    RECT sourceArea{};                     // logical coordinates of the source
};

// false for a request that cannot be carried out (no source for an operation that needs
// one, a mirrored rectangle); true when it was, even if nothing was visible.
bool blit(const BlitRequest& request);

} // namespace gdi

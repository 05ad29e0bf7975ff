/*
 * Cuts a context's clip region down to its surface once per drawing call and, when the painter is
 * destroyed, reports the bounding box of what was drawn if the target is the screen.
 */
#include "gdi/painter.h"

#include <display/backend.h>

namespace gdi {

Painter::Painter(DeviceContext& dc) : dc_(dc), surface_(surfaceOf(dc)) {
    if (surface_.pixels == nullptr) return;
    for (const RECT& r : dc.clip.rects()) {
        const RECT inside = intersection(r, surface_.bounds());
        if (!isEmpty(inside)) clip_.push_back(inside);
    }
}

Painter::~Painter() {
    if (surface_.screen && !isEmpty(changed_)) display::markChanged(changed_);
}

bool Painter::visible(POINT target) const {
    for (const RECT& r : clip_)
        if (contains(r, target)) return true;
    return false;
}

} // namespace gdi

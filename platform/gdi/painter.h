// One drawing call's view of its device context: coordinates translated to the target, the
// parts that may be drawn, and the screen told afterwards what changed.
#pragma once

#include "gdi/rect_math.h"
#include "gdi/surface.h"

#include <vector>

namespace gdi {

class Painter {
  public:
    explicit Painter(DeviceContext& dc);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    DeviceContext& dc() { return dc_; }
    Surface& surface() { return surface_; }
    bool nothingVisible() const { return clip_.empty(); }

    POINT toTarget(int x, int y) const { return {x + dc_.origin.x, y + dc_.origin.y}; }
    RECT toTarget(const RECT& r) const { return offsetBy(r, dc_.origin.x, dc_.origin.y); }
    bool visible(POINT target) const;

    // Calls draw(piece) for each part of area (target coordinates) that may be drawn.
    template <class Draw> void forEachPiece(const RECT& area, Draw&& draw) {
        for (const RECT& allowed : clip_) {
            const RECT piece = intersection(area, allowed);
            if (isEmpty(piece)) continue;
            changed_ = boundingBox(changed_, piece);
            draw(piece);
        }
    }

  private:
    DeviceContext& dc_;
    Surface surface_;
    std::vector<RECT> clip_; // the clip region within the surface
    RECT changed_{0, 0, 0, 0};
};

} // namespace gdi

// The parts of the screen changed since they were last shown, kept as a few rectangles.
#pragma once

#include <platform/types.h>

#include <vector>

namespace display {

class DamageList {
  public:
    // Rectangles that overlap or touch are merged; past a handful the list becomes its
    // bounding box, which costs one larger copy instead of many small ones.
    void add(const RECT& changed);
    std::vector<RECT> take();
    const std::vector<RECT>& rects() const { return rects_; }

  private:
    std::vector<RECT> rects_;
};

} // namespace display

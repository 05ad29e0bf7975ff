// The screen's pixels in memory: what the program draws, and what the back end shows.
#pragma once

#include <platform/types.h>

#include <cstdint>
#include <vector>

namespace display {

// One 0x00RRGGBB value per pixel, rows from the top.
class Framebuffer {
  public:
    Framebuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    RECT bounds() const { return {0, 0, width_, height_}; }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }

    // Keeps the pixels the old and new sizes share; the rest is black.
    void resize(int width, int height);
    void clear();

  private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace display

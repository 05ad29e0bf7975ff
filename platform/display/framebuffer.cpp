/*
 * Allocates, resizes and blackens the pixel store, whose sides are at least 1, so row 0 exists
 * even for a size of 0.
 */
#include "display/framebuffer.h"

#include <algorithm>

namespace display {

Framebuffer::Framebuffer(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

void Framebuffer::resize(int width, int height) {
    Framebuffer resized(width, height);
    // Row pointers taken before a resize are invalid after it, since the new storage replaces the
    // old.
    const int sharedWidth = std::min(width_, resized.width_);
    const int sharedHeight = std::min(height_, resized.height_);
    for (int y = 0; y < sharedHeight; ++y)
        std::copy_n(row(y), sharedWidth, resized.row(y));
    *this = std::move(resized);
}

void Framebuffer::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

} // namespace display

// The pictures of the resource table as pixels.
#pragma once

#include "gdi/pixel.h"

#include <platform/resource.h>

namespace gdi {

// The colour of one pixel through the picture's palette.
inline Pixel resourcePixel(const ImageResource& image, int x, int y) {
    return pixelOf(image.palette[image.pixels[static_cast<std::size_t>(y) * image.width + x]]);
}

} // namespace gdi

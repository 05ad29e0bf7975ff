/*
 * Finds the pixels a device context draws into and the value a colour takes there; a bitmap handle
 * that finds nothing gives a surface with null pixels and zero size.
 */
#include "gdi/surface.h"

#include <display/backend.h>

namespace gdi {

Surface surfaceOf(const DeviceContext& dc) {
    if (dc.screen) {
        display::Framebuffer& screen = display::screen();
        return {screen.row(0), screen.width(), screen.height(), false, true};
    }
    Bitmap* bitmap = find<Bitmap>(dc.bitmap);
    if (bitmap == nullptr) return {};
    return {bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->monochrome, false};
}

Pixel pixelOn(const Surface& surface, COLORREF color) {
    const Pixel pixel = pixelOf(color);
    return surface.monochrome ? nearestMonochrome(pixel) : pixel;
}

} // namespace gdi

// Making bitmaps: empty, from bits, compatible with a device context, from the resources.
#include "gdi/device_context.h"
#include "gdi/resource_image.h"

#include <platform/gdi.h>

#include <cstring>

using namespace gdi;

namespace {

// Beyond this a bitmap is a mistake rather than a picture.
constexpr int maximumSide = 16384;

bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= maximumSide && height <= maximumSide;
}

void readMonochromeBits(Bitmap& bitmap, const BYTE* bits) {
    const int rowBytes = (bitmap.width + 15) / 16 * 2;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            const BYTE byte = bits[static_cast<std::size_t>(y) * rowBytes + x / 8];
            const bool white = (byte >> (7 - x % 8)) & 1;
            bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] =
                white ? WHITE_PIXEL : BLACK_PIXEL;
        }
}

void readColorBits(Bitmap& bitmap, const void* bits) {
    std::memcpy(bitmap.pixels.data(), bits, bitmap.pixels.size() * sizeof(Pixel));
    for (Pixel& pixel : bitmap.pixels)
        pixel &= WHITE_PIXEL;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (!validSize(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return 0;
    Bitmap bitmap = makeBitmap(width, height, bitsPerPixel == 1);
    if (bits != nullptr) {
        if (bitmap.monochrome)
            readMonochromeBits(bitmap, static_cast<const BYTE*>(bits));
        else
            readColorBits(bitmap, bits);
    }
    return objects().add(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || !validSize(width, height)) return 0;
    const Bitmap* selected = find<Bitmap>(dc->bitmap);
    const bool monochrome = !dc->screen && selected != nullptr && selected->monochrome;
    return objects().add(makeBitmap(width, height, monochrome));
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    const ResourceEntry* entry = FindResourceEntry(instance, ResourceKind::Bitmap, name);
    if (entry == nullptr) return 0;
    const auto& image = *static_cast<const ImageResource*>(entry->data);
    if (!validSize(image.width, image.height)) return 0;
    const bool monochrome = image.bitsPerPixel == 1;
    Bitmap bitmap = makeBitmap(image.width, image.height, monochrome);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel pixel = resourcePixel(image, x, y);
            bitmap.pixels[static_cast<std::size_t>(y) * image.width + x] =
                monochrome ? nearestMonochrome(pixel) : pixel;
        }
    return objects().add(std::move(bitmap));
}

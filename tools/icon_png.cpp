// Writes one of the program's icons as a square PNG for the desktop, scaled up by whole
// pixels so the picture stays as sharp as it is drawn on the screen.
//
// Usage: icon_png ICON SIZE OUTPUT.png   (SIZE a multiple of the icon's own size)
#include <platform/resource.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Where the mask lets the screen through, the desktop's background shows: transparent.
std::vector<png_byte> rgbaPixels(const PointerImageResource& icon, int size) {
    const ImageResource& image = icon.image;
    std::vector<png_byte> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int source = y * image.height / size * image.width + x * image.width / size;
            COLORREF colour = image.palette[image.pixels[source]];
            png_byte* pixel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            pixel[0] = GetRValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetBValue(colour);
            pixel[3] = icon.mask[source] == 0 ? 255 : 0;
        }
    }
    return pixels;
}

bool writePng(const char* path, const std::vector<png_byte>& pixels, int size) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(size);
    png.height = static_cast<png_uint_32>(size);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path, 0, pixels.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_png ICON SIZE OUTPUT.png\n");
        return 2;
    }
    const ResourceEntry* entry = FindResourceEntry(1, ResourceKind::Icon, argv[1]);
    if (entry == nullptr) {
        std::fprintf(stderr, "icon_png: no icon %s\n", argv[1]);
        return 1;
    }
    const auto& icon = *static_cast<const PointerImageResource*>(entry->data);
    int size = std::atoi(argv[2]);
    if (size <= 0 || size % icon.image.width != 0 || icon.image.width != icon.image.height) {
        std::fprintf(stderr, "icon_png: %s is %dx%d; %s is no whole multiple of it\n", argv[1],
                     icon.image.width, icon.image.height, argv[2]);
        return 1;
    }
    if (!writePng(argv[3], rgbaPixels(icon, size), size)) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

#include "testing/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace display {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

RECT clipToFramebuffer(const Framebuffer& framebuffer, const RECT& area) {
    return {std::max(area.left, 0), std::max(area.top, 0),
            std::min(area.right, framebuffer.width()), std::min(area.bottom, framebuffer.height())};
}

// libpng reports errors by longjmp; nothing with a destructor may live in this frame.
bool encode(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const Framebuffer& framebuffer, const RECT& area, const char* path) {
    const RECT part = clipToFramebuffer(framebuffer, area);
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    if (width <= 0 || height <= 0) return false;

    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * height * 3);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        png_bytep out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        rows[y] = out;
        const std::uint32_t* in = framebuffer.row(part.top + y) + part.left;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<png_byte>(in[x] >> 16);
            *out++ = static_cast<png_byte>(in[x] >> 8);
            *out++ = static_cast<png_byte>(in[x]);
        }
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) return false;
    const bool encoded = encode(file.get(), rows, width, height);
    return std::fclose(file.release()) == 0 && encoded;
}

} // namespace display

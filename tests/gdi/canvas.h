// A bitmap in a memory device context, for tests that draw and read back pixels.
#pragma once

#include <platform/gdi.h>

#include <gtest/gtest.h>

#include <vector>

// Owns a memory device context and the bitmap selected into it for its whole life, so tests can
// draw through dc() and read back with at() or pixels().
class Canvas {
  public:
    // A colour canvas filled with fill, or a monochrome one (white where fill is not black).
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255), bool monochrome = false)
        : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(0);
        // No initial bits are passed, so the contents are undefined until paint() fills them.
        bitmap_ = CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        paint(fill);
    }
    ~Canvas() {
        // Putting the former bitmap back releases bitmap_, which could not be deleted while
        // selected.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void paint(COLORREF color) {
        const HBRUSH brush = CreateSolidBrush(color);
        const RECT all{0, 0, width_, height_};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    void set(int x, int y, COLORREF color) {
        const HBRUSH brush = CreateSolidBrush(color);
        // FillRect leaves out the right and bottom edges, so this covers exactly one pixel.
        const RECT dot{x, y, x + 1, y + 1};
        FillRect(dc_, &dot, brush);
        DeleteObject(brush);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    // Goes row by row from the top, so pixel (x, y) is at index y * width + x.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                all.push_back(at(x, y));
        return all;
    }

  private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

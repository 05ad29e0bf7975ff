// The drawing objects behind the 16-bit handles: pens, brushes, the font, bitmaps, icons and
// cursors, and device contexts.
#pragma once

#include "gdi/pixel.h"
#include "gdi/region.h"

#include <display/cursor_image.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

namespace gdi {

struct Pen {
    int style;
    int width;
    COLORREF color;
};

// Solid or hollow; the screen shows every colour, so no brush needs a dither pattern.
struct Brush {
    UINT style;
    COLORREF color;
};

// The system font; its glyphs live in system_font.h.
struct Font {};

struct Bitmap {
    int width;
    int height;
    bool monochrome;
    std::vector<Pixel> pixels; // rows from the top
    HDC selectedInto = 0;
};

// All black.
Bitmap makeBitmap(int width, int height, bool monochrome);

// An icon or cursor: a picture with a mask, shared by every LoadIcon or LoadCursor of it.
struct Pointer {
    const PointerImageResource* resource;
    std::unique_ptr<display::CursorImage> hostImage; // made when first shown as the cursor
};

struct DeviceContext {
    bool screen;  // draws into the screen, else into the selected bitmap
    POINT origin; // where logical 0,0 lies on the target
    Region clip;  // the part that may be drawn, in target coordinates
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap; // memory device contexts only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    POINT brushOrigin{0, 0};
};

using Object = std::variant<Pen, Brush, Font, Bitmap, Pointer, DeviceContext>;

// Handles are small integers starting above the system colour indices, so that a brush
// argument can also carry a colour index + 1. A freed handle is given out again only after
// every other free one, so a stale handle rarely meets a new object.
class ObjectTable {
  public:
    ObjectTable();

    // 0 when every handle is in use.
    HANDLE add(Object object);
    void remove(HANDLE handle);
    Object* find(HANDLE handle);

    template <class T> T* find(HANDLE handle) {
        Object* object = find(handle);
        return object != nullptr ? std::get_if<T>(object) : nullptr;
    }

    HGDIOBJ stock(int index) const;
    bool isStock(HANDLE handle) const;
    // The 1 by 1 monochrome bitmap a memory device context starts with.
    HBITMAP defaultBitmap() const { return defaultBitmap_; }

    // How many device contexts hold the object selected.
    int selections(HANDLE handle) const;
    void select(HANDLE handle) { ++selections_[handle]; }
    void deselect(HANDLE handle);

  private:
    std::unordered_map<HANDLE, Object> objects_;
    std::unordered_map<HANDLE, int> selections_;
    std::array<HGDIOBJ, 14> stock_{};
    HBITMAP defaultBitmap_ = 0;
    HANDLE next_;
};

ObjectTable& objects();

template <class T> T* find(HANDLE handle) {
    return objects().find<T>(handle);
}

} // namespace gdi

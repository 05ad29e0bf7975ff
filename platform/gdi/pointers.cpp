/*
 * Loads icons and cursors, draws them and hands them to the host as mouse pointers. Loading enters
 * one object per resource into the object table. Drawing and showing both start from that handle
 * and combine the picture with its mask, DrawIcon against the pixels already there, the host image
 * through transparency. The host image is built on first showing and kept with the object.
 */
#include "gdi/pointers.h"

#include "gdi/device_context.h"
#include "gdi/painter.h"
#include "gdi/resource_image.h"

#include <display/backend.h>
#include <platform/gdi.h>

#include <unordered_map>

namespace gdi {

namespace {

HANDLE loadPointer(HINSTANCE instance, ResourceKind kind, LPCSTR name) {
    // Keyed by resource entry, so repeated loads return one handle. That handle stays valid
    // because DeleteObject refuses these objects. A failed add is not remembered, and the next
    // load tries again.
    static std::unordered_map<const ResourceEntry*, HANDLE> loaded;
    const ResourceEntry* entry = FindResourceEntry(instance, kind, name);
    if (entry == nullptr) return 0;
    if (auto known = loaded.find(entry); known != loaded.end()) return known->second;
    const HANDLE handle =
        objects().add(Pointer{static_cast<const PointerImageResource*>(entry->data), nullptr});
    if (handle != 0) loaded.emplace(entry, handle);
    return handle;
}

// Where the mask lets the screen through, black shows it unchanged; the inverting white of
// the mask rule has no host equivalent and shows black.
std::unique_ptr<display::CursorImage> hostImageOf(const PointerImageResource& pointer) {
    const ImageResource& image = pointer.image;
    auto cursor = std::make_unique<display::CursorImage>();
    cursor->width = image.width;
    cursor->height = image.height;
    cursor->hotSpotX = pointer.hotSpotX;
    cursor->hotSpotY = pointer.hotSpotY;
    cursor->pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel color = resourcePixel(image, x, y);
            const bool screenShows = pointer.mask[static_cast<std::size_t>(y) * image.width + x];
            // The top byte is opacity: a black pixel with its mask set becomes 0, any other with
            // it set 0xFF000000, and 0x0000FF with it clear becomes 0xFF0000FF.
            const bool transparent = screenShows && color == BLACK_PIXEL;
            cursor->pixels.push_back(transparent   ? 0u
                                     : screenShows ? 0xFF000000u
                                                   : 0xFF000000u | color);
        }
    return cursor;
}

} // namespace

BOOL showCursorOnHost(HCURSOR cursor) {
    if (cursor == 0) {
        display::backend().setCursor(nullptr);
        return TRUE;
    }
    Pointer* pointer = find<Pointer>(cursor);
    if (pointer == nullptr) return FALSE;
    if (!pointer->hostImage) pointer->hostImage = hostImageOf(*pointer->resource);
    // The object keeps ownership of the image; the backend gets only a pointer.
    display::backend().setCursor(pointer->hostImage.get());
    return TRUE;
}

} // namespace gdi

using namespace gdi;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    return loadPointer(instance, ResourceKind::Icon, name);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    return loadPointer(instance, ResourceKind::Cursor, name);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = findDC(hdc);
    const Pointer* pointer = find<Pointer>(icon);
    if (dc == nullptr || pointer == nullptr) return FALSE;
    const PointerImageResource& resource = *pointer->resource;
    const ImageResource& image = resource.image;
    Painter painter(*dc);
    const POINT corner = painter.toTarget(x, y);
    const bool monochrome = painter.surface().monochrome;
    painter.forEachPiece(
        {corner.x, corner.y, corner.x + image.width, corner.y + image.height},
        [&](const RECT& piece) {
            for (int ty = piece.top; ty < piece.bottom; ++ty)
                for (int tx = piece.left; tx < piece.right; ++tx) {
                    // Measured from the icon's corner, not the piece's, so a clipped icon keeps
                    // its place: with the corner at 100, target column 110 reads image column 10.
                    const int ix = tx - corner.x;
                    const int iy = ty - corner.y;
                    Pixel color = resourcePixel(image, ix, iy);
                    if (monochrome) color = nearestMonochrome(color);
                    const bool screenShows =
                        resource.mask[static_cast<std::size_t>(iy) * image.width + ix];
                    Pixel& target = painter.surface().at(tx, ty);
                    // With the mask set the target is kept and XORed, so black leaves it alone and
                    // white turns 0x0000FF into 0xFFFF00. With the mask clear the icon's colour
                    // replaces it.
                    target = ((screenShows ? target : BLACK_PIXEL) ^ color) & WHITE_PIXEL;
                }
        });
    return TRUE;
}

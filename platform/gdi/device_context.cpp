/*
 * Creates and frees device contexts and reads or changes their state. A stale context handle gets
 * a failure value. Selection is recorded twice, as a count per object in the shared table and, for
 * bitmaps, as the owning context in selectedInto; creating, selecting and deleting must keep both
 * in step with the handles stored in the context.
 */
#include "gdi/device_context.h"

#include "gdi/painter.h"

#include <platform/gdi.h>

#include <utility>

namespace gdi {

namespace {

DeviceContext defaultState(bool screen) {
    ObjectTable& table = objects();
    return DeviceContext{.screen = screen,
                         .origin = {0, 0},
                         .clip = {},
                         .pen = table.stock(BLACK_PEN),
                         .brush = table.stock(WHITE_BRUSH),
                         .font = table.stock(SYSTEM_FONT),
                         .bitmap = screen ? HBITMAP{0} : table.defaultBitmap()};
}

HDC addDC(DeviceContext dc) {
    ObjectTable& table = objects();
    // The handles are copied out before the context is moved away. They are counted only after add
    // succeeds, so a full table leaves no selection behind that DeleteDC could never undo.
    const HANDLE selected[] = {dc.pen, dc.brush, dc.font, dc.bitmap};
    const HDC hdc = table.add(std::move(dc));
    if (hdc == 0) return 0;
    for (HANDLE object : selected)
        if (object != 0) table.select(object);
    return hdc;
}

// Returns the bitmap it replaces, or 0 when refused: a screen context takes no bitmap, and one
// recorded as selected into another context is turned down.
HGDIOBJ selectBitmap(HDC hdc, DeviceContext& dc, HBITMAP handle, Bitmap& bitmap) {
    if (dc.screen) return 0;
    if (bitmap.selectedInto != 0 && bitmap.selectedInto != hdc) return 0;
    // Cleared before the new mark is set, so selecting the bitmap already held ends with
    // selectedInto equal to hdc, not 0.
    if (Bitmap* previous = find<Bitmap>(dc.bitmap)) previous->selectedInto = 0;
    bitmap.selectedInto = hdc;
    dc.clip = Region({0, 0, bitmap.width, bitmap.height});
    return std::exchange(dc.bitmap, handle);
}

// The slot of dc that holds objects of that kind; nullptr for objects no device context
// selects.
HANDLE* slotFor(DeviceContext& dc, const Object& object) {
    if (std::holds_alternative<Pen>(object)) return &dc.pen;
    if (std::holds_alternative<Brush>(object)) return &dc.brush;
    if (std::holds_alternative<Font>(object)) return &dc.font;
    return nullptr;
}

} // namespace

HDC createScreenDC(POINT origin, const Region& visible) {
    DeviceContext dc = defaultState(true);
    dc.origin = origin;
    dc.clip = visible;
    return addDC(std::move(dc));
}

} // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // hdc is only checked, 0 being accepted; nothing is copied from it. The new context draws into
    // the 1 by 1 default bitmap until another is selected.
    if (hdc != 0 && findDC(hdc) == nullptr) return 0;
    const HDC memory = addDC(defaultState(false));
    if (DeviceContext* dc = findDC(memory)) {
        Bitmap* start = find<Bitmap>(dc->bitmap);
        start->selectedInto = memory;
        dc->clip = Region({0, 0, start->width, start->height});
    }
    return memory;
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return FALSE;
    ObjectTable& table = objects();
    if (Bitmap* bitmap = find<Bitmap>(dc->bitmap)) bitmap->selectedInto = 0;
    // dc points into the table, so its objects are released before remove destroys it. Once their
    // counts reach 0, DeleteObject can free them.
    for (HANDLE object : {dc->pen, dc->brush, dc->font, dc->bitmap})
        if (object != 0) table.deselect(object);
    table.remove(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = findDC(hdc);
    Object* object = objects().find(handle);
    if (dc == nullptr || object == nullptr) return 0;
    HGDIOBJ previous = 0;
    if (Bitmap* bitmap = std::get_if<Bitmap>(object)) {
        previous = selectBitmap(hdc, *dc, handle, *bitmap);
    } else if (HANDLE* slot = slotFor(*dc, *object)) {
        previous = std::exchange(*slot, handle);
    }
    // Nothing was exchanged, so the counts must stay as they are.
    if (previous == 0) return 0;
    objects().select(handle);
    objects().deselect(previous);
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = findDC(hdc);
    return dc != nullptr ? std::exchange(dc->textColor, color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = findDC(hdc);
    return dc != nullptr ? std::exchange(dc->backgroundColor, color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc != nullptr ? dc->textColor : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = findDC(hdc);
    return dc != nullptr ? dc->backgroundColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->backgroundMode, mode);
}

UINT SetTextAlign(HDC hdc, UINT flags) {
    DeviceContext* dc = findDC(hdc);
    return dc != nullptr ? std::exchange(dc->textAlign, flags) : 0;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return 0;
    const POINT previous = std::exchange(dc->brushOrigin, POINT{x, y});
    // The old origin comes back with x in the low word and y in the high word: 3,5 gives
    // 0x00050003. Each is cut to 16 bits, so -1 comes back as 0xFFFF.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

DWORD MoveTo(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return 0;
    const POINT previous = std::exchange(dc->position, POINT{x, y});
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

int GetClipBox(HDC hdc, RECT* rect) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || rect == nullptr) return ERROR;
    Region drawable = dc->clip;
    // The clip may reach beyond the surface, so it is cut to it before being measured. The box
    // then goes back to logical coordinates: with the origin at 100,50 a left edge of 120 becomes
    // 20.
    drawable.intersect(surfaceOf(*dc).bounds());
    *rect = offsetBy(drawable.bounds(), -dc->origin.x, -dc->origin.y);
    if (drawable.isEmpty()) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    return drawable.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr) return CLR_INVALID;
    Painter painter(*dc);
    const POINT target = painter.toTarget(x, y);
    // A surface without pixels leaves the painter with no visible parts, so this test also keeps
    // at() from being reached for it.
    if (!painter.visible(target)) return CLR_INVALID;
    return colorOf(painter.surface().at(target.x, target.y));
}

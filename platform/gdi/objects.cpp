/*
 * Keeps drawing objects and device contexts in one table keyed by handle and implements calls that
 * create, describe and delete them. The table is built on first use together with its stock
 * objects. A second map counts how many contexts hold each object, and DeleteObject consults it to
 * refuse one that is still selected, so select and deselect must come in pairs.
 */
#include "gdi/objects.h"

#include <platform/gdi.h>

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

constexpr HANDLE firstHandle = 0x20;

} // namespace

// Each pixel takes a full Pixel, monochrome or not. The width is widened before the
// multiplication, so the product is computed as std::size_t rather than int.
Bitmap makeBitmap(int width, int height, bool monochrome) {
    return {width, height, monochrome,
            std::vector<Pixel>(static_cast<std::size_t>(width) * height, BLACK_PIXEL)};
}

// Slots not filled here stay 0, and stock() returns that 0 for them. next_ must be set before the
// first add.
ObjectTable::ObjectTable() : next_(firstHandle) {
    stock_[WHITE_BRUSH] = add(Brush{BS_SOLID, RGB(255, 255, 255)});
    stock_[LTGRAY_BRUSH] = add(Brush{BS_SOLID, RGB(192, 192, 192)});
    stock_[GRAY_BRUSH] = add(Brush{BS_SOLID, RGB(128, 128, 128)});
    stock_[DKGRAY_BRUSH] = add(Brush{BS_SOLID, RGB(64, 64, 64)});
    stock_[BLACK_BRUSH] = add(Brush{BS_SOLID, RGB(0, 0, 0)});
    stock_[NULL_BRUSH] = add(Brush{BS_NULL, RGB(0, 0, 0)});
    stock_[WHITE_PEN] = add(Pen{PS_SOLID, 1, RGB(255, 255, 255)});
    stock_[BLACK_PEN] = add(Pen{PS_SOLID, 1, RGB(0, 0, 0)});
    stock_[NULL_PEN] = add(Pen{PS_NULL, 1, RGB(0, 0, 0)});
    stock_[SYSTEM_FONT] = add(Font{});
    defaultBitmap_ = add(makeBitmap(1, 1, true));
}

HANDLE ObjectTable::add(Object object) {
    const std::size_t capacity = 0x10000 - firstHandle;
    // Checked first because the search below would never end with every handle taken. 0x20 to
    // 0xFFFF gives 65504 handles.
    if (objects_.size() >= capacity) return 0;
    while (objects_.contains(next_))
        next_ = next_ == 0xFFFF ? firstHandle : next_ + 1;
    const HANDLE handle = next_;
    next_ = next_ == 0xFFFF ? firstHandle : next_ + 1;
    objects_.emplace(handle, std::move(object));
    return handle;
}

void ObjectTable::remove(HANDLE handle) {
    objects_.erase(handle);
    selections_.erase(handle);
}

Object* ObjectTable::find(HANDLE handle) {
    auto found = objects_.find(handle);
    // The pointer stays good while other objects are added, since an unordered_map keeps its
    // elements in place; it ends with the object's removal.
    return found != objects_.end() ? &found->second : nullptr;
}

HGDIOBJ ObjectTable::stock(int index) const {
    if (index < 0 || index >= static_cast<int>(stock_.size())) return 0;
    return stock_[index];
}

bool ObjectTable::isStock(HANDLE handle) const {
    if (handle == defaultBitmap_) return true;
    // Unfilled slots hold 0 and must not make handle 0 a stock object.
    for (HGDIOBJ s : stock_)
        if (s != 0 && s == handle) return true;
    return false;
}

int ObjectTable::selections(HANDLE handle) const {
    auto found = selections_.find(handle);
    return found != selections_.end() ? found->second : 0;
}

void ObjectTable::deselect(HANDLE handle) {
    auto found = selections_.find(handle);
    if (found != selections_.end() && --found->second <= 0) selections_.erase(found);
}

ObjectTable& objects() {
    static ObjectTable table;
    return table;
}

} // namespace gdi

using namespace gdi;

namespace {

template <class Record> int copyRecord(const Record& record, int size, LPVOID buffer) {
    // Without a buffer the caller learns the size needed. Otherwise at most one record is copied:
    // a negative size copies nothing, a larger one is cut to the record.
    if (buffer == nullptr) return sizeof(Record);
    const int copied = std::clamp(size, 0, static_cast<int>(sizeof(Record)));
    std::memcpy(buffer, &record, static_cast<std::size_t>(copied));
    return copied;
}

BITMAP describe(const Bitmap& bitmap) {
    // Monochrome rows are reported as one bit per pixel, padded to 16-bit words: width 17 gives 32
    // / 16 * 2 = 4 bytes. In colour the same width gives 68.
    const int rowBytes = bitmap.monochrome ? (bitmap.width + 15) / 16 * 2 : bitmap.width * 4;
    return {0,
            bitmap.width,
            bitmap.height,
            rowBytes,
            1,
            static_cast<BYTE>(bitmap.monochrome ? 1 : 32),
            nullptr};
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    return objects().stock(index);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL) return 0;
    return objects().add(Pen{style, std::max(width, 1), color});
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return objects().add(Brush{BS_SOLID, color});
}

BOOL DeleteObject(HGDIOBJ handle) {
    ObjectTable& table = objects();
    Object* object = table.find(handle);
    if (object == nullptr) return FALSE;
    // Reported as success although nothing is removed, so contexts can go on relying on the stock
    // objects.
    if (table.isStock(handle)) return TRUE;
    // Device contexts have DeleteDC; icons and cursors are shared by everyone who loaded them.
    if (std::holds_alternative<DeviceContext>(*object) || std::holds_alternative<Pointer>(*object))
        return FALSE;
    if (table.selections(handle) > 0) return FALSE;
    table.remove(handle);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    Object* object = objects().find(handle);
    if (object == nullptr) return 0;
    if (const Bitmap* bitmap = std::get_if<Bitmap>(object))
        return copyRecord(describe(*bitmap), size, buffer);
    if (const Brush* brush = std::get_if<Brush>(object))
        return copyRecord(LOGBRUSH{brush->style, brush->color, 0}, size, buffer);
    if (const Pen* pen = std::get_if<Pen>(object))
        return copyRecord(LOGPEN{static_cast<UINT>(pen->style), {pen->width, 0}, pen->color}, size,
                          buffer);
    return 0;
}

// Brushes are solid colours, so where a pattern starts never shows: there is nothing to
// realize again, but the call succeeds for every brush as the program expects.
BOOL UnrealizeObject(HGDIOBJ handle) {
    return find<Brush>(handle) != nullptr ? TRUE : FALSE;
}

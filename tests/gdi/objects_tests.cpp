/*
 * Checks the life of graphics objects, the descriptions they report, the loading of bitmaps, icons
 * and cursors, and the system colours. Constant tables describe tiny pictures and list them by
 * kind and name, for the loading tests to find. The object tests take handles through creation,
 * selection and deletion and check the result of each step, so the order of calls within them
 * matters. The colour test alters shared state and puts it back at the end.
 */
#include "canvas.h"

#include "gdi/system_colors.h"

#include <platform/gdi.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

namespace {

// The tests' own resources, in place of the program's table.
constexpr COLORREF twoColours[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
// The thirteen entries not given are zero, which is black; the icon's pixel value 3 relies on
// that.
constexpr COLORREF sixteenColours[16] = {RGB(255, 255, 255), RGB(0, 0, 128), RGB(255, 255, 0)};
// One byte per pixel, each an index into the palette, with the top row first: 1, 0, 1 is white,
// black, white.
constexpr BYTE stripes[] = {1, 0, 1, 0, 1, 0};
constexpr BYTE coloured[] = {0, 1, 2, 2, 1, 0};
constexpr ImageResource stripesImage{3, 2, 1, twoColours, stripes};
constexpr ImageResource colouredImage{3, 2, 4, sixteenColours, coloured};

// Picture: white, black, white, yellow; mask: 0, 1, 1, 0.
constexpr BYTE iconPixels[] = {0, 3, 0, 2};
// The mask also has one byte per pixel, in the same order as the picture.
constexpr BYTE iconMask[] = {0, 1, 1, 0};
constexpr PointerImageResource icon{{2, 2, 4, sixteenColours, iconPixels}, iconMask, 1, 1};

// The same picture is listed as an icon and as a cursor under different names, so a lookup has to
// match the kind as well as the name.
constexpr ResourceEntry entries[] = {
    {ResourceKind::Bitmap, "Stripes", 0, &stripesImage},
    {ResourceKind::Bitmap, "Coloured", 0, &colouredImage},
    {ResourceKind::Icon, "TestIcon", 0, &icon},
    {ResourceKind::Cursor, "TestCursor", 0, &icon},
};

constexpr HINSTANCE program = 1;

} // namespace

// Stands outside the unnamed namespace, which would confine the name to this file.
const ResourceTable applicationResources{entries, std::size(entries)};

TEST(Objects, StaleHandlesFailWithoutHarm) {
    Canvas canvas(2, 2);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(brush));
    // No object is created between the deletion and these checks, so the old handle cannot have
    // come to mean a new brush.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(canvas.dc(), brush), 0);
    EXPECT_EQ(GetObject(brush, 0, nullptr), 0);
    const RECT all{0, 0, 2, 2};
    EXPECT_FALSE(FillRect(canvas.dc(), &all, brush));
    // The failed fill must leave the canvas as its constructor painted it.
    EXPECT_EQ(canvas.at(0, 0), WHITE);

    const HDC dc = CreateCompatibleDC(0);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
}

TEST(Objects, StockAndSelectedObjectsAreNotDeleted) {
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but has no effect: the description can still be read
    // below.
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH description{};
    EXPECT_EQ(GetObject(white, sizeof description, &description), sizeof description);
    EXPECT_EQ(description.lbColor, RGB(255, 255, 255));

    Canvas canvas(1, 1);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    // SelectObject returns the object of the same kind that it replaces, here the pen a new
    // context starts with.
    const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
    // A selected object refuses deletion. The pen can go only after the former one is selected
    // again, while the bitmap stays selected as long as the canvas lives.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(canvas.bitmap()));
    EXPECT_EQ(SelectObject(canvas.dc(), previous), pen);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, ABitmapIsSelectedIntoOneDeviceContextAtATime) {
    Canvas first(2, 2);
    const HDC second = CreateCompatibleDC(0);
    // The canvas still holds this bitmap, so the second context refuses it; the brush below shows
    // that the context itself still works.
    EXPECT_EQ(SelectObject(second, first.bitmap()), 0);
    EXPECT_EQ(SelectObject(second, GetStockObject(GRAY_BRUSH)), GetStockObject(WHITE_BRUSH));
    DeleteDC(second);
}

TEST(Objects, DescriptionsOfBrushesAndPens) {
    const HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH logBrush{};
    // With a null buffer the call returns the size needed, whatever count is passed.
    EXPECT_EQ(GetObject(brush, 4, nullptr), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(GetObject(brush, sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, BS_SOLID);
    EXPECT_EQ(logBrush.lbColor, RGB(10, 20, 30));
    EXPECT_TRUE(UnrealizeObject(brush));
    DeleteObject(brush);

    LOGPEN logPen{};
    GetObject(GetStockObject(NULL_PEN), sizeof logPen, &logPen);
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_NULL));
    // Brushes can be unrealized, but a pen is refused.
    EXPECT_FALSE(UnrealizeObject(GetStockObject(NULL_PEN)));

    Canvas canvas(1, 1);
    EXPECT_EQ(SetBrushOrg(canvas.dc(), 30, 40), static_cast<DWORD>(MAKELONG(0, 0)));
    // Returns the origin set by the call before, packed with x in the low word and y in the high
    // word.
    EXPECT_EQ(SetBrushOrg(canvas.dc(), 0, 0), static_cast<DWORD>(MAKELONG(30, 40)));
}

TEST(LoadBitmap, TwoColourPicturesAreMonochromeAndOthersExpandTheirPalette) {
    const HBITMAP mono = LoadBitmap(program, "stripes"); // names ignore case
    const HBITMAP colour = LoadBitmap(program, "Coloured");
    ASSERT_NE(mono, 0);
    ASSERT_NE(colour, 0);
    EXPECT_EQ(LoadBitmap(program, "Missing"), 0);
    BITMAP description{};
    GetObject(mono, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 1);
    EXPECT_EQ(description.bmWidth, 3);
    EXPECT_EQ(description.bmHeight, 2);
    GetObject(colour, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 32);

    const HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, colour);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 0));
    // Replaces the colour bitmap in the context, which frees it for deletion below.
    SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), WHITE);
    EXPECT_EQ(GetPixel(dc, 1, 0), BLACK);
    // Must come before the deletions, because the monochrome bitmap is still selected.
    DeleteDC(dc);
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(Icons, DrawThroughTheirMask) {
    const HICON handle = LoadIcon(program, "TestIcon");
    ASSERT_NE(handle, 0);
    // Loading the icon again, in other letter case, gives the same handle rather than a second
    // icon.
    EXPECT_EQ(LoadIcon(program, "TESTICON"), handle);
    EXPECT_NE(LoadCursor(program, "TestCursor"), 0);
    // The name exists, but only as an icon.
    EXPECT_EQ(LoadCursor(program, "TestIcon"), 0);
    EXPECT_FALSE(DeleteObject(handle));

    // This colour, its inverse and the icon's own colours all differ, so each of the four outcomes
    // can be recognised.
    Canvas canvas(3, 3, RGB(0, 64, 192));
    // Each result is the screen ANDed with the mask, then XORed with the picture. Mask 1 keeps the
    // screen, so black leaves it alone and white inverts it: 0, 64, 192 becomes 255, 191, 63.
    ASSERT_TRUE(DrawIcon(canvas.dc(), 1, 1, handle));
    EXPECT_EQ(canvas.at(1, 1), WHITE);             // mask 0: the picture
    EXPECT_EQ(canvas.at(2, 1), RGB(0, 64, 192));   // mask 1, black: the screen
    EXPECT_EQ(canvas.at(1, 2), RGB(255, 191, 63)); // mask 1, white: the screen inverted
    EXPECT_EQ(canvas.at(2, 2), RGB(255, 255, 0));  // mask 0: the picture
    EXPECT_EQ(canvas.at(0, 0), RGB(0, 64, 192));
}

namespace {
// The listener takes no arguments, so the count is kept where both it and the test can reach it.
int colourChanges = 0;
void countColourChange() {
    ++colourChanges;
}
} // namespace

TEST(SystemColors, StandardSchemeAndAnnouncedChanges) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    // An index beyond the known colours gives 0.
    EXPECT_EQ(GetSysColor(99), 0u);

    gdi::setSystemColorListener(countColourChange);
    const int indices[] = {COLOR_APPWORKSPACE};
    const COLORREF dark[] = {RGB(0, 0, 64)};
    // Read before the change, so that the colour can be put back for later tests.
    const COLORREF original[] = {GetSysColor(COLOR_APPWORKSPACE)};
    SetSysColors(1, indices, dark);
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), RGB(0, 0, 64));
    // Checked before the restoring call, which changes a colour again.
    EXPECT_EQ(colourChanges, 1);
    SetSysColors(1, indices, original);
    // Removes the listener, so later colour changes no longer reach the counter.
    gdi::setSystemColorListener(nullptr);
}

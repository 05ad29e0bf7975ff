#include "canvas.h"

#include <platform/gdi.h>

#include <gtest/gtest.h>

namespace {

// Per channel, pattern F0 F0 00, source CC 0F FF, destination AA 33 0F; each expected value
// worked out by hand from the operation's formula.
constexpr COLORREF pattern = RGB(0xF0, 0xF0, 0x00);
constexpr COLORREF source = RGB(0xCC, 0x0F, 0xFF);
constexpr COLORREF destination = RGB(0xAA, 0x33, 0x0F);

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

constexpr RopCase ropCases[] = {
    {"SRCCOPY (S)", SRCCOPY, RGB(0xCC, 0x0F, 0xFF)},
    {"MERGECOPY (P and S)", MERGECOPY, RGB(0xC0, 0x00, 0x00)},
    {"PSxn (not (P xor S))", 0x00C3006A, RGB(0xC3, 0x00, 0x00)},
    {"SRCAND (S and D)", SRCAND, RGB(0x88, 0x03, 0x0F)},
    {"SRCINVERT (S xor D)", SRCINVERT, RGB(0x66, 0x3C, 0xF0)},
    {"SRCPAINT (S or D)", SRCPAINT, RGB(0xEE, 0x3F, 0xFF)},
    {"SRCERASE (S and not D)", SRCERASE, RGB(0x44, 0x0C, 0xF0)},
    {"NOTSRCCOPY (not S)", NOTSRCCOPY, RGB(0x33, 0xF0, 0x00)},
    {"MERGEPAINT (not S or D)", MERGEPAINT, RGB(0xBB, 0xF3, 0x0F)},
    {"PATCOPY (P)", PATCOPY, RGB(0xF0, 0xF0, 0x00)},
    {"PATINVERT (P xor D)", PATINVERT, RGB(0x5A, 0xC3, 0x0F)},
    {"DSTINVERT (not D)", DSTINVERT, RGB(0x55, 0xCC, 0xF0)},
    {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
    {"WHITENESS", WHITENESS, RGB(0xFF, 0xFF, 0xFF)},
};

} // namespace

TEST(RasterOperations, EachCombinesPatternSourceAndDestinationByItsCode) {
    for (const RopCase& c : ropCases) {
        SCOPED_TRACE(c.name);
        Canvas target(1, 1, destination);
        Canvas from(1, 1, source);
        const HBRUSH brush = CreateSolidBrush(pattern);
        const HGDIOBJ previous = SelectObject(target.dc(), brush);
        ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 1, 1, from.dc(), 0, 0, c.rop));
        EXPECT_EQ(target.at(0, 0), c.expected);
        SelectObject(target.dc(), previous);
        DeleteObject(brush);
    }
}

TEST(RasterOperations, PatBltTakesOnlyOperationsWithoutSource) {
    Canvas target(2, 1, destination);
    EXPECT_TRUE(PatBlt(target.dc(), 0, 0, 1, 1, DSTINVERT));
    EXPECT_EQ(target.at(0, 0), RGB(0x55, 0xCC, 0xF0));
    EXPECT_EQ(target.at(1, 0), destination);
    EXPECT_FALSE(PatBlt(target.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
}

// The trash icon: a monochrome picture stretched onto the workspace colour. With the default
// colours (black text, white background) its white shows the brush under both operations; its
// black stays black under MERGECOPY and shows the brush's inverse under PSxn.
TEST(RasterOperations, MonochromeIconTakesTheBrushColour) {
    const BYTE bits[] = {0x80, 0x00}; // one row: white, black
    const HBITMAP icon = CreateBitmap(2, 1, 1, 1, bits);
    const HDC iconDC = CreateCompatibleDC(0);
    SelectObject(iconDC, icon);

    struct Case {
        COLORREF workspace;
        DWORD rop;
        COLORREF onWhite;
        COLORREF onBlack;
    } cases[] = {
        {RGB(192, 192, 192), MERGECOPY, RGB(192, 192, 192), RGB(0, 0, 0)},
        {RGB(0, 0, 128), 0x00C3006A, RGB(0, 0, 128), RGB(255, 255, 127)},
    };
    for (const Case& c : cases) {
        Canvas target(4, 2, RGB(1, 2, 3));
        const HBRUSH workspace = CreateSolidBrush(c.workspace);
        SelectObject(target.dc(), workspace);
        ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 4, 2, iconDC, 0, 0, 2, 1, c.rop));
        EXPECT_EQ(target.at(1, 1), c.onWhite);
        EXPECT_EQ(target.at(2, 0), c.onBlack);
        SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(workspace);
    }
    DeleteDC(iconDC);
    DeleteObject(icon);
}

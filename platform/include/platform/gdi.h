// Drawing: device contexts, pens, brushes, bitmaps, raster operations, text in the system
// font, lines and rectangles, system colours, icons and cursors.
//
// Coordinates are logical: a window's device context has its origin at the client area's
// top-left corner and draws only into what is visible of the window; a memory device context
// draws into the bitmap selected into it. Every call fails (0 or FALSE) on a stale or wrong
// handle and never crashes.
#pragma once

#include "types.h"

// --- Raster operations -------------------------------------------------------------------
// A ternary raster operation combines pattern (the selected brush), source and destination
// bit by bit; its byte in bits 16-23 holds the result for each of the eight combinations:
// result = (byte >> (pattern * 4 + source * 2 + destination)) & 1.
constexpr DWORD SRCCOPY = 0x00CC0020;     // S
constexpr DWORD SRCPAINT = 0x00EE0086;    // S or D
constexpr DWORD SRCAND = 0x008800C6;      // S and D
constexpr DWORD SRCINVERT = 0x00660046;   // S xor D
constexpr DWORD SRCERASE = 0x00440328;    // S and not D
constexpr DWORD NOTSRCCOPY = 0x00330008;  // not S
constexpr DWORD NOTSRCERASE = 0x001100A6; // not (S or D)
constexpr DWORD MERGECOPY = 0x00C000CA;   // P and S
constexpr DWORD MERGEPAINT = 0x00BB0226;  // not S or D
constexpr DWORD PATCOPY = 0x00F00021;     // P
constexpr DWORD PATPAINT = 0x00FB0A09;    // P or not S or D
constexpr DWORD PATINVERT = 0x005A0049;   // P xor D
constexpr DWORD DSTINVERT = 0x00550009;   // not D
constexpr DWORD BLACKNESS = 0x00000042;   // 0
constexpr DWORD WHITENESS = 0x00FF0062;   // 1

// --- Colours -------------------------------------------------------------------------------
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// --- Stock objects (GetStockObject) -------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// Pen styles (CreatePen).
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Brush styles (LOGBRUSH).
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
};

// A bitmap's description (GetObject). Monochrome bitmaps have 1 bit per pixel; colour
// bitmaps 32 (8 bits each of red, green and blue, and 8 unused).
struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    LPVOID bmBits;
};

// --- Device contexts ----------------------------------------------------------------------
// A memory device context, compatible with the given one (0: the screen). It starts with a
// 1 by 1 monochrome bitmap selected, as a bitmap made compatible with it is monochrome.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// The previously selected object of that kind (pen, brush, font or bitmap); 0 on failure.
// A bitmap can be selected into one memory device context at a time.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Stock objects are never deleted (the call answers TRUE and does nothing); an object that is
// selected into a device context is not deleted (FALSE).
BOOL DeleteObject(HGDIOBJ object);
// Copies at most size bytes of the object's description: BITMAP for a bitmap, LOGBRUSH for a
// brush, LOGPEN for a pen. Answers the bytes copied, or the bytes needed when buffer is
// nullptr; 0 for a stale handle or a font.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
// Makes a brush take the device context's brush origin again at its next selection.
BOOL UnrealizeObject(HGDIOBJ object);
// Answers the previous origin: x in the low word, y in the high word.
DWORD SetBrushOrg(HDC hdc, int x, int y);

// Result of GetClipBox.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// The bounding box of the part that can be drawn, in logical coordinates.
int GetClipBox(HDC hdc, RECT* rect);

// The colour at that point; CLR_INVALID outside the part that can be drawn.
COLORREF GetPixel(HDC hdc, int x, int y);

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(HDC hdc, int index);

// --- Bitmaps --------------------------------------------------------------------------------
// bits: rows from the top; for 1 bit per pixel each row padded to 16 bits, the first pixel in
// the top bit, 1 for white; for 32 bits per pixel one 0x00RRGGBB value per pixel. nullptr
// leaves the bitmap black. Other depths fail.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Colour for the screen and for a memory device context holding a colour bitmap; monochrome
// for a memory device context holding a monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap resource of the program: two-colour pictures become monochrome bitmaps, the others
// colour bitmaps. 0 when there is none of that name.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// Colours convert as the blit goes: a monochrome source is drawn in the destination's text
// colour (0 bits) and background colour (1 bits); a colour source drawn into a monochrome
// bitmap gives 1 where it has the source context's background colour and 0 elsewhere.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
// Shrinking a monochrome source ANDs the pixels that fall together, so black lines survive;
// a colour source keeps the first pixel of each group.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// --- Lines and rectangles ----------------------------------------------------------------
// Moves the current position; answers the previous one (x low word, y high word).
DWORD MoveTo(HDC hdc, int x, int y);
// Draws from the current position with the selected pen, leaving out the end point, which
// becomes the current position.
BOOL LineTo(HDC hdc, int x, int y);
// Outline with the pen, inside with the brush; right and bottom are outside.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// brush may also be a system colour index + 1 (COLOR_WINDOW + 1).
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
// A dotted frame drawn by inversion: drawing it again removes it.
void DrawFocusRect(HDC hdc, const RECT* rect);

// --- Text -----------------------------------------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

struct TEXTMETRIC {
    int tmHeight; // ascent + descent
    int tmAscent;
    int tmDescent;
    int tmInternalLeading; // tmHeight less the font's em height
    int tmExternalLeading;
    int tmAveCharWidth; // width of 'x'
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};

// Each answers the previous value.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
UINT SetTextAlign(HDC hdc, UINT flags);

// Text in the Windows character set. x is where the text starts (TA_LEFT), ends (TA_RIGHT) or
// has its middle (TA_CENTER); y is the top, the baseline or the bottom of the line. With
// TA_UPDATECP the text is drawn at the current position instead, which then moves past the
// text (back before it, for TA_RIGHT). OPAQUE fills the line's cell with the background
// colour first.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// Width in the low word, height in the high word.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);

// --- System colours ------------------------------------------------------------------------
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;

// 0 for an unknown index.
DWORD GetSysColor(int index);
void SetSysColors(int count, const int* indices, const COLORREF* colors);

// --- Icons and cursors ---------------------------------------------------------------------
// Shared handles to the program's (instance not 0) or the system's (instance 0, IDI_ and IDC_
// names of resource.h) icons and cursors; the same name answers the same handle every time.
// 0 when there is none of that name.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Draws an icon (or a cursor) with its top-left corner at x, y, through its mask.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// Text in the system font.
#include "gdi/device_context.h"
#include "gdi/painter.h"
#include "gdi/system_font.h"

#include <platform/gdi.h>

#include <string_view>

using namespace gdi;

namespace {

// Where the text's cell starts, from the point the alignment names.
POINT cellOrigin(UINT align, POINT anchor, int width, const TEXTMETRIC& metrics) {
    POINT cell = anchor;
    // The centre and baseline values share bits with right and bottom, so they are compared whole
    // and tested first; otherwise centred text would be placed as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        cell.x -= width / 2;
    else if (align & TA_RIGHT)
        cell.x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        cell.y -= metrics.tmAscent;
    else if (align & TA_BOTTOM)
        cell.y -= metrics.tmHeight;
    return cell;
}

// The ink is indexed from the glyph's own corner, not the piece's: a piece starting 3 pixels right
// of left reads from column 3, so clipped glyphs keep their shape.
void drawGlyph(Painter& painter, const Glyph& glyph, POINT pen, Pixel ink) {
    const int left = pen.x + glyph.left;
    const int top = pen.y - glyph.top;
    painter.forEachPiece(
        {left, top, left + glyph.width, top + glyph.height}, [&](const RECT& piece) {
            for (int y = piece.top; y < piece.bottom; ++y)
                for (int x = piece.left; x < piece.right; ++x)
                    if (glyph.ink[static_cast<std::size_t>(y - top) * glyph.width + (x - left)])
                        painter.surface().at(x, y) = ink;
        });
}

void drawText(DeviceContext& dc, POINT cell, std::string_view text, int width) {
    const SystemFont& font = systemFont();
    Painter painter(dc);
    if (painter.nothingVisible()) return;
    const POINT origin = painter.toTarget(cell.x, cell.y);
    // The whole background goes down before the first glyph, since a glyph may reach outside its
    // advance and a later cell's background would erase that part.
    if (dc.backgroundMode == OPAQUE) {
        const Pixel background = pixelOn(painter.surface(), dc.backgroundColor);
        const RECT box{origin.x, origin.y, origin.x + width, origin.y + font.metrics().tmHeight};
        painter.forEachPiece(box, [&](const RECT& piece) {
            for (int y = piece.top; y < piece.bottom; ++y)
                for (int x = piece.left; x < piece.right; ++x)
                    painter.surface().at(x, y) = background;
        });
    }
    const Pixel ink = pixelOn(painter.surface(), dc.textColor);
    // The pen runs along the baseline in target pixels; only the cell's origin is converted from
    // the caller's coordinates.
    POINT pen{origin.x, origin.y + font.metrics().tmAscent};
    for (char c : text) {
        const Glyph& glyph = font.glyph(static_cast<unsigned char>(c));
        drawGlyph(painter, glyph, pen, ink);
        pen.x += glyph.advance;
    }
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = findDC(hdc);
    // A null text is accepted with a count of 0 only.
    if (dc == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    const std::string_view run(text, static_cast<std::size_t>(count));
    const SystemFont& font = systemFont();
    const int width = font.textWidth(run);
    const bool updateCurrentPosition = (dc->textAlign & TA_UPDATECP) != 0;
    const POINT anchor = updateCurrentPosition ? dc->position : POINT{x, y};
    drawText(*dc, cellOrigin(dc->textAlign, anchor, width, font.metrics()), run, width);
    // Only x moves, to the far end of the text. With right alignment, a position of 100 and a
    // width of 30, the text covers 70 to 100 and the position becomes 70. Centred text leaves it
    // alone.
    if (updateCurrentPosition && (dc->textAlign & TA_CENTER) != TA_CENTER)
        dc->position.x += (dc->textAlign & TA_RIGHT) ? -width : width;
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    if (findDC(hdc) == nullptr || count < 0 || (text == nullptr && count > 0)) return 0;
    const SystemFont& font = systemFont();
    const int width = font.textWidth({text, static_cast<std::size_t>(count)});
    // Width in the low word, height in the high word: 50 by 16 pixels gives 16 * 65536 + 50 =
    // 1048626.
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font.metrics().tmHeight)));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    // The handle is only checked; the metrics are the same for every device context.
    if (findDC(hdc) == nullptr || metrics == nullptr) return FALSE;
    *metrics = systemFont().metrics();
    return TRUE;
}

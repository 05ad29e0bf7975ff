#include "gdi/blit.h"

#include "gdi/device_context.h"
#include "gdi/painter.h"
#include "gdi/raster_op.h"
#include "gdi/system_colors.h"

#include <platform/gdi.h>

#include <optional>

namespace gdi {

namespace {

// The pattern operand: the brush's colour as it lands on the surface; none for a hollow one.
std::optional<Pixel> patternFor(HBRUSH brush, const Surface& surface) {
    if (brush >= 1 && brush <= systemColorCount) return pixelOn(surface, GetSysColor(brush - 1));
    const Brush* solid = find<Brush>(brush);
    if (solid == nullptr || solid->style == BS_NULL) return std::nullopt;
    return pixelOn(surface, solid->color);
}

bool isBrush(HBRUSH brush) {
    return (brush >= 1 && brush <= systemColorCount) || find<Brush>(brush) != nullptr;
}

// The source pixels [first, end) that fall on one destination pixel.
struct Span {
    int first;
    int end;
};

// Growing repeats source pixels; shrinking gives each source pixel to exactly one
// destination pixel, the groups in order.
std::vector<Span> spansFor(int destinationLength, int sourceLength) {
    std::vector<Span> spans(destinationLength);
    const long long d = destinationLength;
    const long long s = sourceLength;
    for (long long i = 0; i < d; ++i) {
        if (s <= d) {
            const int first = static_cast<int>(i * s / d);
            spans[i] = {first, first + 1};
        } else {
            spans[i] = {static_cast<int>((i * s + d - 1) / d),
                        static_cast<int>(((i + 1) * s + d - 1) / d)};
        }
    }
    return spans;
}

// The source operand for each destination pixel, in the destination's format.
class SourceSampler {
  public:
    SourceSampler(const BlitRequest& request, const Surface& destination)
        : surface_(surfaceOf(*request.source)),
          columns_(spansFor(width(request.area), width(request.sourceArea))),
          rows_(spansFor(height(request.area), height(request.sourceArea))),
          originX_(request.sourceArea.left + request.source->origin.x),
          originY_(request.sourceArea.top + request.source->origin.y),
          monochromeToColor_(surface_.monochrome && !destination.monochrome),
          colorToMonochrome_(!surface_.monochrome && destination.monochrome),
          textPixel_(pixelOf(request.destination->textColor)),
          backgroundPixel_(pixelOf(request.destination->backgroundColor)),
          sourceBackground_(pixelOf(request.source->backgroundColor)) {
        // Copying within one surface must read what was there before the copy began.
        if (surface_.pixels == destination.pixels) keepCopy();
    }

    // false when the pixel's source lies outside the source surface.
    bool sample(int column, int row, Pixel& out) const {
        const Span across = clampSpan(columns_[column], originX_, surface_.width);
        const Span down = clampSpan(rows_[row], originY_, surface_.height);
        if (across.first >= across.end || down.first >= down.end) return false;
        out =
            convert(surface_.monochrome ? groupAnd(across, down) : read(across.first, down.first));
        return true;
    }

  private:
    static int width(const RECT& r) { return r.right - r.left; }
    static int height(const RECT& r) { return r.bottom - r.top; }

    static Span clampSpan(Span span, int origin, int limit) {
        return {std::max(span.first + origin, 0), std::min(span.end + origin, limit)};
    }

    void keepCopy() {
        copy_ = std::vector<Pixel>(surface_.pixels,
                                   surface_.pixels +
                                       static_cast<std::size_t>(surface_.width) * surface_.height);
        surface_.pixels = copy_.data();
    }

    Pixel read(int x, int y) const { return surface_.at(x, y); }

    // Black wins over white where monochrome pixels fall together, so thin lines survive.
    Pixel groupAnd(Span across, Span down) const {
        Pixel all = WHITE_PIXEL;
        for (int y = down.first; y < down.end; ++y)
            for (int x = across.first; x < across.end; ++x)
                all &= read(x, y);
        return all;
    }

    Pixel convert(Pixel source) const {
        if (monochromeToColor_) return source == WHITE_PIXEL ? backgroundPixel_ : textPixel_;
        if (colorToMonochrome_) return source == sourceBackground_ ? WHITE_PIXEL : BLACK_PIXEL;
        return source;
    }

    Surface surface_;
    std::vector<Pixel> copy_;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    int originX_;
    int originY_;
    bool monochromeToColor_;
    bool colorToMonochrome_;
    Pixel textPixel_;
    Pixel backgroundPixel_;
    Pixel sourceBackground_;
};

bool isMirrored(const RECT& r) {
    return r.right < r.left || r.bottom < r.top;
}

} // namespace

bool blit(const BlitRequest& request) {
    const bool withSource = usesSource(request.rop);
    if (withSource && request.source == nullptr) return false;
    if (usesPattern(request.rop) && !isBrush(request.brush)) return false;
    if (isMirrored(request.area) || (withSource && isMirrored(request.sourceArea))) return false;
    if (isEmpty(request.area) || (withSource && isEmpty(request.sourceArea))) return true;

    Painter painter(*request.destination);
    if (painter.nothingVisible()) return true;
    Surface& surface = painter.surface();
    Pixel pattern = 0;
    if (usesPattern(request.rop)) {
        const std::optional<Pixel> brush = patternFor(request.brush, surface);
        if (!brush) return true;
        pattern = *brush;
    }
    const RECT area = painter.toTarget(request.area);

    if (!withSource && !usesDestination(request.rop)) {
        const Pixel fill = applyRop(request.rop, pattern, 0, 0);
        painter.forEachPiece(area, [&](const RECT& piece) {
            for (int y = piece.top; y < piece.bottom; ++y)
                std::fill(&surface.at(piece.left, y),
                          &surface.at(piece.left, y) + (piece.right - piece.left), fill);
        });
        return true;
    }

    std::optional<SourceSampler> source;
    if (withSource) source.emplace(request, surface);
    painter.forEachPiece(area, [&](const RECT& piece) {
        for (int y = piece.top; y < piece.bottom; ++y)
            for (int x = piece.left; x < piece.right; ++x) {
                Pixel sourcePixel = 0;
                if (source && !source->sample(x - area.left, y - area.top, sourcePixel)) continue;
                Pixel& destination = surface.at(x, y);
                destination = applyRop(request.rop, pattern, sourcePixel, destination);
            }
    });
    return true;
}

} // namespace gdi

using namespace gdi;

namespace {

RECT rectOf(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

BOOL fill(HDC hdc, const RECT* rect, HBRUSH brush, DWORD rop) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || rect == nullptr) return FALSE;
    return blit({dc, *rect, brush, ropIndex(rop)}) ? TRUE : FALSE;
}

} // namespace

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    DeviceContext* dc = findDC(destination);
    if (dc == nullptr) return FALSE;
    const BlitRequest request{dc,
                              rectOf(x, y, width, height),
                              dc->brush,
                              ropIndex(rop),
                              findDC(source),
                              rectOf(sourceX, sourceY, sourceWidth, sourceHeight)};
    return blit(request) ? TRUE : FALSE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height,
                      rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = findDC(hdc);
    if (dc == nullptr || usesSource(ropIndex(rop))) return FALSE;
    const RECT area = rectOf(x, y, width, height);
    return fill(hdc, &area, dc->brush, rop);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return fill(hdc, rect, brush, PATCOPY);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (rect == nullptr || findDC(hdc) == nullptr) return FALSE;
    const RECT& r = *rect;
    if (isEmpty(r)) return TRUE;
    const RECT edges[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                          {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    for (const RECT& edge : edges)
        fill(hdc, &edge, brush, PATCOPY);
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
    fill(hdc, rect, 0, DSTINVERT);
}

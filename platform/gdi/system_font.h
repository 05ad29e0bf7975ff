// The system font: DejaVu Sans Bold, found through fontconfig and rasterised by FreeType
// without anti-aliasing, at the size whose text height is 16 pixels at 96 pixels per inch.
#pragma once

#include <platform/gdi.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gdi {

struct Glyph {
    int left; // from the pen position to the picture's left column
    int top;  // rows of the picture above the baseline
    int width;
    int height;
    int advance;
    std::vector<std::uint8_t> ink; // width * height, 1 where the glyph is drawn
};

// The glyphs of all 256 codes of the Windows character set, made once for one resolution.
class SystemFont {
  public:
    SystemFont(int pixelsPerInchX, int pixelsPerInchY);

    int pixelsPerInchX() const { return pixelsPerInchX_; }
    int pixelsPerInchY() const { return pixelsPerInchY_; }
    const Glyph& glyph(unsigned char code) const { return glyphs_[code]; }
    const TEXTMETRIC& metrics() const { return metrics_; }
    int textWidth(std::string_view text) const;
    // The dialog base units: the average width of the 52 letters, and the text height.
    POINT dialogBaseUnits() const { return dialogBaseUnits_; }

  private:
    int pixelsPerInchX_;
    int pixelsPerInchY_;
    std::array<Glyph, 256> glyphs_;
    TEXTMETRIC metrics_{};
    POINT dialogBaseUnits_{};
};

// At the current logical pixels per inch; made again when they change.
const SystemFont& systemFont();

} // namespace gdi

/*
 * Turns one bold typeface into 256 ready-made one-bit glyphs and a TEXTMETRIC for the current
 * resolution. The first use asks fontconfig for the file, opens it with FreeType and searches for
 * the em size that gives 16-pixel text at 96 pixels per inch; failing to find, open or fit the
 * font ends the process. Each SystemFont scales that em to its own resolution, sets it on the one
 * shared face and renders every code, so that drawing and measuring later only read tables. A
 * single such font is kept and replaced when the resolution changes.
 */
#include "gdi/system_font.h"

#include "gdi/device_caps.h"

#include "codepage/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace gdi {

namespace {

constexpr int textHeightAt96 = 16;

[[noreturn]] void fontUnusable(const std::string& why) {
    std::fprintf(stderr, "Tralo: the system font cannot be used: %s (fonts-dejavu-core).\n",
                 why.c_str());
    std::exit(1);
}

std::string findFontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    // Both substitutions must precede the match, which expects a pattern already completed by the
    // configuration's rules and defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied into the string before the match is
    // destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (file.empty()) fontUnusable("fontconfig knows no DejaVu Sans Bold");
    return file;
}

// The one FreeType face of the run, and the vertical measures that fix its sizes.
class Face {
  public:
    static Face& instance() {
        static Face face;
        return face;
    }

    FT_Face face() const { return face_; }
    // Rounded from the font's design, as text heights are counted in whole pixels.
    int ascent(int emPixels) const { return scaled(ascender_, emPixels); }
    int descent(int emPixels) const { return scaled(descender_, emPixels); }
    int lineGap(int emPixels) const { return scaled(lineGap_, emPixels); }
    // The em height in pixels at 96 pixels per inch: the largest that gives the text height.
    int emPixelsAt96() const { return emPixelsAt96_; }

  private:
    Face() {
        const std::string file = findFontFile();
        if (FT_Init_FreeType(&library_) != 0) fontUnusable("FreeType does not start");
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0)
            fontUnusable("cannot open " + file);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const auto* hhea =
            static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
        ascender_ = os2 != nullptr ? os2->usWinAscent : face_->ascender;
        // FreeType counts the descender as negative below the baseline, usWinDescent as positive;
        // the negation makes descender_ a distance downwards either way.
        descender_ = os2 != nullptr ? os2->usWinDescent : -face_->descender;
        lineGap_ = hhea != nullptr ? std::max<int>(hhea->Line_Gap, 0) : 0;
        // Ascent and descent are rounded separately, so their sum can jump past 16, and the result
        // must be checked afterwards. With 2048 units per em, an ascent of 1900 and a descent of
        // 500, em 15 gives 14 + 4 = 18 and em 14 gives 13 + 3 = 16, so 14 is taken. Counting down
        // makes the first hit the largest.
        for (int em = 4 * textHeightAt96; em > 0 && emPixelsAt96_ == 0; --em)
            if (ascent(em) + descent(em) == textHeightAt96) emPixelsAt96_ = em;
        if (emPixelsAt96_ == 0) fontUnusable("no size gives a text height of 16 pixels");
    }

    int scaled(int designUnits, int emPixels) const {
        const int unitsPerEm = face_->units_per_EM;
        // Adding half an em before the division rounds to the nearest pixel, which holds for
        // measures that are not negative.
        return (designUnits * emPixels + unitsPerEm / 2) / unitsPerEm;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int ascender_ = 0;
    int descender_ = 0;
    int lineGap_ = 0;
    // 0 means no size found yet; the constructor's search stops on the first other value.
    int emPixelsAt96_ = 0;
};

int emPixelsFor(int pixelsPerInch) {
    // Rounds to the nearest pixel: an em of 14 at 120 pixels per inch is (1680 + 48) / 96 = 18.
    return (Face::instance().emPixelsAt96() * pixelsPerInch + 48) / 96;
}

Glyph renderGlyph(FT_Face face, unsigned char code) {
    const FT_UInt index = FT_Get_Char_Index(face, codepage::ansiToUnicode(code));
    // A glyph that fails to load becomes an empty one with no advance, so it neither draws nor
    // moves the pen.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return {};
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The advance comes in 64ths of a pixel and is rounded: 480 is 7.5 pixels and becomes 8.
    Glyph glyph{slot->bitmap_left,
                slot->bitmap_top,
                static_cast<int>(bitmap.width),
                static_cast<int>(bitmap.rows),
                static_cast<int>((slot->advance.x + 32) >> 6),
                {}};
    glyph.ink.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows lie pitch bytes apart, which may be more than the width needs, or negative; hence
        // the signed offset.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is bit 5 of byte 1.
        for (int x = 0; x < glyph.width; ++x)
            glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] =
                (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return glyph;
}

} // namespace

SystemFont::SystemFont(int pixelsPerInchX, int pixelsPerInchY)
    : pixelsPerInchX_(pixelsPerInchX), pixelsPerInchY_(pixelsPerInchY) {
    const Face& face = Face::instance();
    const int emHeight = emPixelsFor(pixelsPerInchY);
    // The size is state of the shared face, so it must be set before the glyphs are rendered.
    FT_Set_Pixel_Sizes(face.face(), static_cast<FT_UInt>(emPixelsFor(pixelsPerInchX)),
                       static_cast<FT_UInt>(emHeight));
    for (int code = 0; code < 256; ++code)
        glyphs_[code] = renderGlyph(face.face(), static_cast<unsigned char>(code));

    TEXTMETRIC& m = metrics_;
    m.tmAscent = face.ascent(emHeight);
    m.tmDescent = face.descent(emHeight);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = m.tmHeight - emHeight;
    m.tmExternalLeading = face.lineGap(emHeight);
    m.tmAveCharWidth = glyphs_['x'].advance;
    for (int code = ' '; code < 256; ++code)
        m.tmMaxCharWidth = std::max(m.tmMaxCharWidth, glyphs_[code].advance);
    m.tmWeight = 700;
    m.tmFirstChar = ' ';
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmPitchAndFamily = 0x21; // variable pitch, sans serif
    m.tmCharSet = 0;           // the Windows character set
    m.tmDigitizedAspectX = pixelsPerInchX;
    m.tmDigitizedAspectY = pixelsPerInchY;

    int letters = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
        letters += glyphs_[c].advance + glyphs_[c - 'A' + 'a'].advance;
    // The 26 is half of the 52 letters, for rounding: advances adding up to 400 give 426 / 52 = 8.
    dialogBaseUnits_ = {(letters + 26) / 52, m.tmHeight};
}

int SystemFont::textWidth(std::string_view text) const {
    int width = 0;
    for (char c : text)
        width += glyphs_[static_cast<unsigned char>(c)].advance;
    return width;
}

// The reference holds only until a call that finds another resolution, which destroys the old
// font; callers should fetch it anew rather than keep it.
const SystemFont& systemFont() {
    static std::unique_ptr<SystemFont> current;
    const int x = logicalPixelsX();
    const int y = logicalPixelsY();
    if (!current || current->pixelsPerInchX() != x || current->pixelsPerInchY() != y)
        current = std::make_unique<SystemFont>(x, y);
    return *current;
}

} // namespace gdi

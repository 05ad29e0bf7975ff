/*
 * Finds and reads text on a screenshot by comparing pixels. The text is first drawn black on white
 * into a memory bitmap, and its pixels are sorted into inked ones and paper. A place matches when
 * the inked pixels have the sought colour and the paper ones do not. Searching tries one such
 * picture at each position of a box, while reading tries one picture per character and steps right
 * by the matched one's advance.
 */
#include "e2e/screen_text.h"

#include <platform/gdi.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {
namespace {

// Room left of the pen in the drawing, for a glyph that reaches back past it.
constexpr int kLeftRoom = 8;

class MemoryCanvas {
  public:
    MemoryCanvas(int width, int height) : dc_(CreateCompatibleDC(0)) {
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        const RECT all{0, 0, width, height};
        // Whatever is not pure white later counts as ink, so the bitmap must start out white.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryCanvas() {
        // GDI does not delete a bitmap still selected into a context, so the previous one goes
        // back first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

struct TextCell {
    int advance = 0;
    int height = 0;
};

TextCell measure(std::string_view text) {
    // One pixel is enough, as the measurements come from the context's font and not from the
    // bitmap.
    MemoryCanvas probe(1, 1);
    TEXTMETRIC metrics{};
    GetTextMetrics(probe.dc(), &metrics);
    const DWORD extent = GetTextExtent(probe.dc(), text.data(), static_cast<int>(text.size()));
    return {LOWORD(extent), metrics.tmHeight};
}

} // namespace

TextPicture::TextPicture(std::string_view text, int margin) {
    const TextCell cell = measure(text);
    advance_ = cell.advance;
    // An advance of 40 and a margin of 2 give 58 columns, x from -8 to 49; paper is kept from -2
    // to 41, ink anywhere.
    const int width = kLeftRoom + cell.advance + margin + kLeftRoom;
    MemoryCanvas canvas(width, cell.height);
    TextOut(canvas.dc(), kLeftRoom, 0, text.data(), static_cast<int>(text.size()));
    std::vector<Point> ink, paper;
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Point at{x - kLeftRoom, y};
            if (GetPixel(canvas.dc(), x, y) != RGB(255, 255, 255))
                ink.push_back(at);
            else if (at.x >= -margin && at.x < cell.advance + margin)
                paper.push_back(at);
        }
    }
    // Without ink, a blank would match any place free of the colour.
    if (ink.empty()) throw std::invalid_argument("a text without ink cannot be found");
    for (size_t index = 0; index < std::max(ink.size(), paper.size()); ++index) {
        if (index < ink.size()) pixels_.push_back({ink[index], true});
        if (index < paper.size()) pixels_.push_back({paper[index], false});
    }
}

bool TextPicture::shownAt(const Screenshot& shot, Point at, Rgb ink) const {
    for (const Pixel& pixel : pixels_)
        if ((shot.at(at.x + pixel.at.x, at.y + pixel.at.y) == ink) != pixel.inked) return false;
    return true;
}

// The box limits only the cell's corner, `to` excluded; the text may reach beyond it.
std::optional<Point> findText(const Screenshot& shot, std::string_view text, Point from, Point to,
                              Rgb ink) {
    const TextPicture picture(text);
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            if (picture.shownAt(shot, {x, y}, ink)) return Point{x, y};
    return std::nullopt;
}

std::string readText(const Screenshot& shot, Point at, std::string_view alphabet, Rgb ink) {
    std::vector<std::pair<char, TextPicture>> pictures;
    for (char character : alphabet)
        pictures.emplace_back(character, TextPicture(std::string_view(&character, 1), 0));
    std::string read;
    for (bool found = true; found;) {
        found = false;
        // The first match in alphabet order wins.
        for (const auto& [character, picture] : pictures) {
            if (!picture.shownAt(shot, at, ink)) continue;
            read.push_back(character);
            at.x += picture.advance();
            found = true;
            break;
        }
    }
    return read;
}

} // namespace testing_support

// Texts found on a screenshot as the program draws them: the platform's own system font
// renders the awaited text, and the screen must show exactly those pixels.
#pragma once

#include "e2e/x_session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A line of text in the system font, as TextOut draws it: the pixels its glyphs ink and the
// other pixels of its cell (as wide as the pen advances, as high as the font), counted from
// the cell's top-left corner.
class TextPicture {
  public:
    // `margin` widens the cell on both sides by that many pixels that must hold no ink, so
    // that the text is found standing on its own and not inside a longer one.
    explicit TextPicture(std::string_view text, int margin = 2);

    // Whether the screen shows the text with its cell's top-left at `at`: every inked pixel
    // in `ink` and no other pixel of the widened cell in that colour.
    bool shownAt(const Screenshot& shot, Point at, Rgb ink) const;
    // How far the pen moves past the text.
    int advance() const { return advance_; }

  private:
    struct Pixel {
        Point at;
        bool inked = false;
    };
    // Inked and other pixels taken in turn, so that a place unlike the text, on paper or on
    // ink, is told apart at its first pixels.
    std::vector<Pixel> pixels_;
    int advance_ = 0;
};

// The top-left of the cell of the first place in the box (in reading order) where the text
// is shown on its own in `ink`; nullopt when it is nowhere.
std::optional<Point> findText(const Screenshot& shot, std::string_view text, Point from, Point to,
                              Rgb ink = kSelectionBlack);

// The characters of `alphabet` shown one after the other from the cell at `at` on, read up
// to the first place where none of them is shown; empty when none is shown there.
std::string readText(const Screenshot& shot, Point at, std::string_view alphabet,
                     Rgb ink = kSelectionBlack);

} // namespace testing_support

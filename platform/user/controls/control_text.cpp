/*
 * Turns a control's text into a label and the label into lines ready to draw. Line feeds split the
 * text into paragraphs first; each paragraph is then kept whole or wrapped by measured width.
 * Every line is cut out as a label of its own, so the mnemonic follows the line it falls in.
 */
#include "user/controls/control_text.h"

#include "gdi/system_font.h"

namespace {

// The part of the label from start to end, with the mnemonic if it lies there.
MenuLabel part(const MenuLabel& label, std::size_t start, std::size_t end) {
    MenuLabel line;
    line.text = label.text.substr(start, end - start);
    // The mnemonic's index becomes relative to the line: index 8 in a line starting at 6 becomes
    // 2.
    const int underlined = label.underlined - static_cast<int>(start);
    if (label.underlined >= 0 && underlined >= 0 &&
        underlined < static_cast<int>(line.text.size())) {
        line.underlined = underlined;
    }
    return line;
}

// Where the next line of the paragraph [start, end) ends: after the last word that fits.
std::size_t lineEnd(const std::string& text, std::size_t start, std::size_t end, int width) {
    std::size_t fits = start;
    std::size_t scan = start;
    while (scan < end) {
        std::size_t wordEnd = text.find(' ', scan);
        if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
        const int lineWidth = menuTextWidth(std::string_view(text).substr(start, wordEnd - start));
        // The first word is taken even when too wide, so each line advances. With room for five
        // equal characters, "ab cd ef" stops at 5, after "cd".
        if (lineWidth > width && fits > start) break;
        fits = wordEnd;
        scan = wordEnd + 1;
    }
    return fits;
}

void breakParagraph(const MenuLabel& label, std::size_t start, std::size_t end, int width,
                    std::vector<MenuLabel>& lines) {
    const std::string& text = label.text;
    // The body runs once even for an empty paragraph, which keeps blank lines.
    do {
        const std::size_t stop = lineEnd(text, start, end, width);
        lines.push_back(part(label, start, stop));
        start = stop;
        while (start < end && text[start] == ' ')
            ++start;
    } while (start < end);
}

} // namespace

MenuLabel controlLabel(std::string_view text, bool prefixes) {
    if (prefixes) return parseMenuLabel(text);
    MenuLabel label;
    label.text = text;
    return label;
}

std::vector<MenuLabel> breakIntoLines(const MenuLabel& label, int width, bool wrap) {
    std::vector<MenuLabel> lines;
    const std::string& text = label.text;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::size_t lineStop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        if (wrap)
            breakParagraph(label, start, lineStop, width, lines);
        else
            lines.push_back(part(label, start, lineStop));
        // A text ending in a line feed gets a last, empty line.
        if (last) break;
        start = end + 1;
    }
    return lines;
}

int controlTextHeight() {
    return gdi::systemFont().metrics().tmHeight;
}

/*
 * Splits an item's raw text into label, mnemonic and accelerator, then matches or draws the
 * result. The mnemonic's index counts in the stripped label, not in the raw text, so matching and
 * drawing work on a parsed MenuLabel.
 */
#include "user/menus/menu_text.h"

#include "gdi/system_font.h"

#include <platform/gdi.h>
#include <platform/text.h>

namespace {

char upperCase(char c) {
    char text[2] = {c, '\0'};
    AnsiUpper(text);
    return text[0];
}

} // namespace

MenuLabel parseMenuLabel(std::string_view itemText) {
    MenuLabel label;
    const std::size_t tab = itemText.find('\t');
    if (tab != std::string_view::npos) label.accelerator = itemText.substr(tab + 1);
    const std::string_view text = itemText.substr(0, tab);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The marker is dropped and the character after it kept: "&Save &As" gives "Save As", with
        // underlined first 0, then 5. A '&' at the very end marks nothing and stays as text.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') label.underlined = static_cast<int>(label.text.size());
        }
        label.text += text[i];
    }
    return label;
}

bool hasMnemonic(const MenuLabel& label, int character) {
    if (label.underlined < 0 || character <= 0 || character > 0xFF) return false;
    const char letter = label.text[static_cast<std::size_t>(label.underlined)];
    return upperCase(letter) == upperCase(static_cast<char>(character));
}

int menuTextWidth(std::string_view text) {
    return gdi::systemFont().textWidth(text);
}

void drawMenuLabel(HDC hdc, int x, int y, const MenuLabel& label) {
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, x, y, label.text.c_str(), static_cast<int>(label.text.size()));
    if (label.underlined < 0) return;
    TEXTMETRIC metrics;
    GetTextMetrics(hdc, &metrics);
    const std::string_view text = label.text;
    const auto underlined = static_cast<std::size_t>(label.underlined);
    const int left = x + menuTextWidth(text.substr(0, underlined));
    const int right = left + menuTextWidth(text.substr(underlined, 1));
    const int baseline = y + metrics.tmAscent;
    const HBRUSH ink = CreateSolidBrush(GetTextColor(hdc));
    // One pixel row just under the baseline, as wide as the mnemonic; the bottom edge is
    // exclusive.
    const RECT line{left, baseline + 1, right, baseline + 2};
    FillRect(hdc, &line, ink);
    DeleteObject(ink);
}

// An item's text as a menu shows it: the label with its mnemonic underlined, and the
// accelerator's name after the tab for the right-hand column.
#pragma once

#include <platform/types.h>

#include <string>
#include <string_view>

struct MenuLabel {
    std::string text;        // without the '&' markers
    std::string accelerator; // what follows the tab
    int underlined = -1;     // the mnemonic's index in text; -1 when there is none
};

// "&&" is a plain '&'; of several markers the last one names the mnemonic.
MenuLabel parseMenuLabel(std::string_view itemText);
// The label's mnemonic is that character, compared without regard to case.
bool hasMnemonic(const MenuLabel& label, int character);

// Width of a text in the system font.
int menuTextWidth(std::string_view text);
// Draws the label's text with its top-left corner at x, y in the device context's text
// colour, the mnemonic underlined, over what is there.
void drawMenuLabel(HDC hdc, int x, int y, const MenuLabel& label);

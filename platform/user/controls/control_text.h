// The texts of buttons and static controls: '&' marks the mnemonic, as in menus
// (menu_text.h), and a static text is broken into lines that fit its width.
#pragma once

#include "user/menus/menu_text.h"

#include <vector>

// The label of a control's text; with prefixes off, the text as it is.
MenuLabel controlLabel(std::string_view text, bool prefixes = true);

// Lines break at blanks (the blanks at a break are dropped) and at line feeds; a word wider
// than the width stands alone on its line. Without wrapping only line feeds break.
std::vector<MenuLabel> breakIntoLines(const MenuLabel& label, int width, bool wrap);

// The height of a line of the system font.
int controlTextHeight();

// The layout of a message box: which buttons it has, its text broken into lines, and where
// the icon, the text and the buttons go. The buttons become the controls of a dialog template
// made at run time; the icon and the text are painted by the box itself.
#pragma once

#include <platform/dialog.h>

#include <string>
#include <string_view>
#include <vector>

// What the box paints, in pixels of its client area.
struct MessageBoxPicture {
    HICON icon = 0;
    POINT iconAt{};
    std::vector<std::string> lines;
    POINT textAt{};
    int lineHeight = 0;
};

struct MessageBoxLayout {
    MessageBoxPicture picture;
    std::vector<DialogItemTemplate> buttons; // in dialog units, left to right
    WORD defaultId = IDOK;
    int width = 0; // of the client area, in dialog units
    int height = 0;
};

// The text broken at blanks (and at line feeds) into lines no wider than width pixels; a
// word wider than that alone is broken where it reaches the edge.
std::vector<std::string> wrapText(std::string_view text, int width);
MessageBoxLayout layOutMessageBox(std::string_view text, std::string_view caption, UINT style);

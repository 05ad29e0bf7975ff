// The clipboard's text, in the Windows character set, through the display back end: the
// host's clipboard on the host window, one of its own on the headless screen.
#pragma once

#include <string>
#include <string_view>

std::string clipboardText();
void setClipboardText(std::string_view text);

// The clipboard's text, in the Windows character set: the host's clipboard on the host window;
// on the headless screen one of the platform's own, which tests fill and read.
#pragma once

#include <string>
#include <string_view>

std::string clipboardText();
void setClipboardText(std::string_view text);

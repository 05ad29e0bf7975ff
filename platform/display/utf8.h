// The host's text is UTF-8; the platform's is the Windows character set.
#pragma once

#include <string>
#include <string_view>

namespace display {

std::string ansiToUtf8(std::string_view ansi);
// Characters the Windows character set lacks are left out.
std::string utf8ToAnsi(std::string_view utf8);

} // namespace display

// Letter case in the Windows character set (Windows-1252), shared by AnsiUpper, lstrcmpi
// and the profile reader.
#pragma once

#include <string_view>

namespace text {

unsigned char ansiUpper(unsigned char c);
unsigned char ansiLower(unsigned char c);

// Negative, 0 or positive, comparing upper-cased bytes as unsigned values.
int compareIgnoringCase(std::string_view a, std::string_view b);
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return compareIgnoringCase(a, b) == 0;
}

} // namespace text

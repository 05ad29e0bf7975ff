#include "codepage/ansi_case.h"

namespace text {
namespace {

// Windows-1252 keeps Latin-1's letters at 0xC0-0xFE, each capital 0x20 below its small
// letter (0xD7 and 0xF7 are the signs for times and divide); its additions at 0x80-0x9F
// pair S, OE and Z with caron 0x10 apart, and y diaeresis (0xFF) has its capital at 0x9F.
// The sharp s (0xDF) and the micro sign (0xB5) have no capital in the set.
bool isLatinSmall(unsigned char c) {
    return c >= 0xE0 && c <= 0xFE && c != 0xF7;
}
bool isLatinCapital(unsigned char c) {
    return c >= 0xC0 && c <= 0xDE && c != 0xD7;
}
bool isCaronSmall(unsigned char c) {
    return c == 0x9A || c == 0x9C || c == 0x9E;
}
bool isCaronCapital(unsigned char c) {
    return c == 0x8A || c == 0x8C || c == 0x8E;
}

} // namespace

unsigned char ansiUpper(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || isLatinSmall(c)) return static_cast<unsigned char>(c - 0x20);
    if (isCaronSmall(c)) return static_cast<unsigned char>(c - 0x10);
    if (c == 0xFF) return 0x9F;
    return c;
}

unsigned char ansiLower(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || isLatinCapital(c)) return static_cast<unsigned char>(c + 0x20);
    if (isCaronCapital(c)) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    return c;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        int difference = ansiUpper(static_cast<unsigned char>(a[i])) -
                         ansiUpper(static_cast<unsigned char>(b[i]));
        if (difference != 0) return difference;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace text

/*
 * Turns a Unicode code point back into its byte in the ANSI or OEM code page. Code points below
 * 0x80 are returned as their own byte; the rest go through a table inverted from the forward one
 * and found by binary search. Each table is built once, at the first call that needs it.
 */
#include "codepage/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace codepage {
namespace {

// Code points above 0x7F with their byte, sorted by code point, for the reverse lookup.
struct ReverseTable {
    std::array<std::pair<char32_t, unsigned char>, 128> entries{};

    explicit ReverseTable(const char32_t* forward) {
        for (int i = 0; i < 128; ++i) {
            entries[i] = {forward[128 + i], static_cast<unsigned char>(128 + i)};
        }
        std::sort(entries.begin(), entries.end());
    }

    int find(char32_t codePoint) const {
        auto it = std::lower_bound(entries.begin(), entries.end(),
                                   std::pair<char32_t, unsigned char>{codePoint, 0});
        // The probe carries byte 0, so the search lands on the first entry for the code point, the
        // lowest byte if several share it.
        return it != entries.end() && it->first == codePoint ? it->second : -1;
    }
};

int lookup(const ReverseTable& table, char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    return table.find(codePoint);
}

} // namespace

int unicodeToAnsi(char32_t codePoint) {
    static const ReverseTable table(tables::ansiUnicode);
    return lookup(table, codePoint);
}

int unicodeToOem(char32_t codePoint) {
    static const ReverseTable table(tables::oemUnicode);
    return lookup(table, codePoint);
}

} // namespace codepage

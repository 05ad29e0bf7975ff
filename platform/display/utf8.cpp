/*
 * Converts text between UTF-8 and the Windows character set one character at a time, with the
 * Unicode code point as the step between. The codepage functions map single characters; the
 * helpers here pack and unpack the UTF-8 bytes.
 */
#include "display/utf8.h"

#include "codepage/codepage.h"

namespace display {

namespace {

// U+20AC, for example, takes the three-byte form: 0xE0 | 0x02, 0x80 | 0x02, 0x80 | 0x2C, that is
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point starting at text[i], advancing i past it; U+FFFD for a malformed sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && continuation == 0) return 0xFFFD;
    // Keeps the lead's payload bits: with two continuation bytes the mask is 0x0F, so E2 gives 2.
    char32_t c = continuation == 0 ? lead : lead & (0x3F >> continuation);
    for (; continuation > 0; --continuation) {
        // The byte that breaks a sequence is not consumed, so C3 41 gives U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

} // namespace

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    for (char c : ansi)
        appendUtf8(out, codepage::ansiToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToAnsi(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const int ansi = codepage::unicodeToAnsi(nextCodePoint(utf8, i));
        if (ansi >= 0) out += static_cast<char>(ansi);
    }
    return out;
}

} // namespace display

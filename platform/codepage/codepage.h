// The code pages behind the platform's text: Windows-1252 (ANSI), code page 437 (OEM) and
// Unicode. The tables come from glibc's iconv and its C.UTF-8 locale at build time
// (tools/gen_codepages.cpp).
#pragma once

#include <cstdint>

namespace codepage {

namespace tables {
extern const char32_t ansiUnicode[256];
extern const char32_t oemUnicode[256];
extern const unsigned char ansiToOem[256];
extern const unsigned char oemToAnsi[256];
extern const short oemUpper[256];
} // namespace tables

inline char32_t ansiToUnicode(unsigned char c) {
    return tables::ansiUnicode[c];
}
inline char32_t oemToUnicode(unsigned char c) {
    return tables::oemUnicode[c];
}

// The character's byte in the code page, or -1 when the code page has no exact one.
int unicodeToAnsi(char32_t codePoint);
int unicodeToOem(char32_t codePoint);

// The conversions of AnsiToOem and OemToAnsi: exact where both code pages hold the
// character, iconv's one-character transliteration or '?' where they do not.
inline unsigned char ansiToOem(unsigned char c) {
    return tables::ansiToOem[c];
}
inline unsigned char oemToAnsi(unsigned char c) {
    return tables::oemToAnsi[c];
}

// The capital of an OEM character within code page 437, by Unicode's case rule, or -1 where
// code page 437 lacks it (small Greek letters such as alpha). Fixed at build time, so that it
// never depends on the locales of the machine the program runs on.
inline int oemUpper(unsigned char c) {
    return tables::oemUpper[c];
}

// True when the OEM byte survives OemToAnsi and AnsiToOem unchanged: only such characters
// may stand in a DOS name, since the program turns names to ANSI and back into paths.
inline bool oemRoundTrips(unsigned char c) {
    return ansiToOem(oemToAnsi(c)) == c;
}

} // namespace codepage

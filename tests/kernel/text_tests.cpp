/*
 * Compares the text functions with independent references: iconv for the conversions between the
 * ANSI and OEM sets, and the C library's Unicode case mapping for upper and lower case. Both
 * comparisons run over the whole byte range, so a single wrong table entry shows. Comparison,
 * copying and length are checked with small literal cases, null pointers among them. Functions
 * that take strings get bytes 1 to 255, as byte 0 would end the string.
 */
#include <platform/text.h>

#include "codepage/codepage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <iconv.h>
#include <locale.h>
#include <string>

namespace {

// What iconv makes of one byte: the exact character, else its one-character
// transliteration, else '?'.
unsigned char iconvByte(const char* to, const char* from, unsigned char byte) {
    // The plain name is tried first, so a transliteration is used only where the target set lacks
    // the character.
    for (const std::string& target : {std::string(to), std::string(to) + "//TRANSLIT"}) {
        iconv_t cd = iconv_open(target.c_str(), from);
        char in = static_cast<char>(byte);
        // Leaves room for a transliteration of several characters, which is then turned down by
        // its length.
        char out[8];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(cd);
        // Only -1 means failure; iconv may return a positive count for a character it replaced.
        // More than one byte of output cannot stand in for one byte of input, so it counts as no
        // match.
        if (result != static_cast<size_t>(-1) && outPtr - out == 1) {
            return static_cast<unsigned char>(out[0]);
        }
    }
    return '?';
}

// The byte at index b has the value b, so results can be compared by position. Index 0 holds a
// NUL.
std::string everyByte() {
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

// One direction of conversion. The names to and from are iconv's, in the order iconv_open takes
// them; convert stops at a terminator, while convertBuff goes by its length.
struct Conversion {
    const char* name;
    const char* to;
    const char* from;
    BOOL (*convert)(LPCSTR, LPSTR);
    void (*convertBuff)(LPCSTR, LPSTR, UINT);
};

void PrintTo(const Conversion& conversion, std::ostream* out) {
    *out << conversion.name;
}

class CharacterSetConversion : public testing::TestWithParam<Conversion> {};

TEST_P(CharacterSetConversion, AgreesWithIconvForEveryByteInPlaceAndIntoAnotherBuffer) {
    const Conversion& conversion = GetParam();
    std::string source = everyByte();
    std::string expected(256, '\0');
    // iconv transliterates only under a locale that knows the characters.
    std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    for (int b = 0; b < 256; ++b) {
        expected[b] = static_cast<char>(
            iconvByte(conversion.to, conversion.from, static_cast<unsigned char>(b)));
    }
    // Restored before the functions under test run, so their results are checked under the locale
    // the test started with.
    std::setlocale(LC_ALL, previousLocale.c_str());

    // The string forms stop at the terminator, so they get bytes 1 to 255.
    std::string other(256, 'x');
    // Skipping byte 0 leaves 255 characters and the string's own terminator, which together fill
    // the 256 bytes of other exactly.
    EXPECT_TRUE(conversion.convert(source.c_str() + 1, other.data()));
    EXPECT_EQ(other.substr(0, 255), expected.substr(1));
    EXPECT_EQ(other[255], '\0');
    std::string inPlace = source.substr(1);
    // Source and target are the same memory, so each byte must be read before its place is
    // written.
    EXPECT_TRUE(conversion.convert(inPlace.c_str(), inPlace.data()));
    EXPECT_EQ(inPlace, expected.substr(1));

    std::string buffOther(256, 'x');
    // The length form also converts byte 0 and must carry on past it.
    conversion.convertBuff(source.data(), buffOther.data(), 256);
    EXPECT_EQ(buffOther, expected);
    std::string buffInPlace = source;
    conversion.convertBuff(buffInPlace.data(), buffInPlace.data(), 256);
    EXPECT_EQ(buffInPlace, expected);
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, CharacterSetConversion,
    testing::Values(Conversion{"AnsiToOem", "IBM437", "CP1252", AnsiToOem, AnsiToOemBuff},
                    Conversion{"OemToAnsi", "CP1252", "IBM437", OemToAnsi, OemToAnsiBuff}),
    [](const testing::TestParamInfo<Conversion>& info) { return info.param.name; });

TEST(CharacterSetConversion, NullStringsAreRefused) {
    char buffer[4] = "abc";
    EXPECT_FALSE(AnsiToOem(nullptr, buffer));
    EXPECT_FALSE(OemToAnsi("x", nullptr));
    // A refused call must leave the target untouched.
    EXPECT_STREQ(buffer, "abc");
}

// Unicode's own case mapping, brought back into Windows-1252 where the set has the result.
unsigned char unicodeCase(unsigned char byte, bool upper, locale_t utf8) {
    // Goes from the byte to Unicode, maps the case there and comes back. If the result has no
    // place in the set, the byte stays as it is: the capital of the micro sign 0xB5 is a Greek
    // letter, so 0xB5 is expected unchanged.
    char32_t point = codepage::ansiToUnicode(byte);
    wint_t mapped = upper ? towupper_l(point, utf8) : towlower_l(point, utf8);
    int back = codepage::unicodeToAnsi(static_cast<char32_t>(mapped));
    return back < 0 ? byte : static_cast<unsigned char>(back);
}

TEST(AnsiCase, AgreesWithUnicodeCaseMappingForEveryByte) {
    // A locale object of its own serves the mapping calls without changing the locale of the
    // process.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(utf8, nullptr);
    std::string upper = everyByte().substr(1);
    std::string lower = upper;
    // The conversion works in place and returns the pointer it was given.
    EXPECT_EQ(AnsiUpper(upper.data()), upper.data());
    AnsiLower(lower.data());
    for (int b = 1; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        // The strings begin with byte 1, so byte b stands at index b - 1.
        EXPECT_EQ(static_cast<unsigned char>(upper[b - 1]), unicodeCase(byte, true, utf8)) << b;
        EXPECT_EQ(static_cast<unsigned char>(lower[b - 1]), unicodeCase(byte, false, utf8)) << b;
    }
    freelocale(utf8);
}

TEST(AnsiCase, LettersOfTheWindowsSet) {
    // Not every letter pair lies 0x20 apart: 0xFF goes to 0x9F. The sharp s 0xDF has no capital in
    // the set and the division sign 0xF7 is no letter, so both stay.
    char text[] = "abc \xE0\xE9\xFF\xDF\xF7 XYZ";
    EXPECT_STREQ(AnsiUpper(text), "ABC \xC0\xC9\x9F\xDF\xF7 XYZ");
    EXPECT_STREQ(AnsiLower(text), "abc \xE0\xE9\xFF\xDF\xF7 xyz");
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

// The expected results are exact, -1, 0 or 1, not just signs; the test also swaps the operands and
// expects the negated value.
struct Comparison {
    const char* a;
    const char* b;
    int withCase;
    int withoutCase;
};

void PrintTo(const Comparison& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.a)) << " vs "
         << testing::PrintToString(std::string(c.b));
}

class StringComparison : public testing::TestWithParam<Comparison> {};

TEST_P(StringComparison, OrdersAsTheWindowsSetDoes) {
    const Comparison& c = GetParam();
    EXPECT_EQ(lstrcmp(c.a, c.b), c.withCase);
    EXPECT_EQ(lstrcmp(c.b, c.a), -c.withCase);
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.withoutCase);
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.withoutCase);
}

// With case, a small letter sorts before its capital, the reverse of byte order: "abc" against
// "ABC" gives -1. "Abc" against "aBC" gives 1, decided at the first letter. Case does not outweigh
// the alphabet, so "apple" comes before "Banana", and a string comes before a longer one that
// starts with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringComparison,
    testing::Values(Comparison{"ABC", "ABC", 0, 0}, Comparison{"abc", "ABC", -1, 0},
                    Comparison{"Abc", "aBC", 1, 0}, Comparison{"apple", "Banana", -1, -1},
                    Comparison{"AB", "ABC", -1, -1}, Comparison{"", "A", -1, -1},
                    Comparison{"README", "README.TXT", -1, -1},
                    Comparison{"\xE9t\xE9", "\xC9T\xC9", -1, 0}, Comparison{"Z", "\xC0", -1, -1},
                    Comparison{"\xFF", "\x9F", -1, 0}));

TEST(StringHelpers, LengthCopyAndConcatenate) {
    // Filled with letters, so a terminator in the results must come from the functions and not
    // from zeros already there.
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(lstrcpy(buffer, "Tra"), buffer);
    EXPECT_EQ(lstrcat(buffer, "lo"), buffer);
    EXPECT_STREQ(buffer, "Tralo");
    EXPECT_EQ(lstrlen(buffer), 5);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    // Copying from null acts like copying an empty string: "Tralo" is cleared, not kept.
    lstrcpy(buffer, nullptr);
    EXPECT_STREQ(buffer, "");
}

} // namespace

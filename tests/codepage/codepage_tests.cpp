#include "codepage/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, UnicodeLookupsInvertTheTables) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(codepage::unicodeToOem(codepage::oemToUnicode(byte)), b);
        char32_t ansiPoint = codepage::ansiToUnicode(byte);
        EXPECT_EQ(codepage::unicodeToAnsi(ansiPoint), b);
    }
    EXPECT_EQ(codepage::unicodeToOem(U'\u00E9'), 0x82); // e acute
    EXPECT_EQ(codepage::unicodeToAnsi(U'\u2591'), -1);  // light shade: OEM only
    EXPECT_EQ(codepage::unicodeToOem(U'\u20AC'), -1);   // euro sign: ANSI only
}

TEST(CodePage, RoundTripHoldsExactlyForCharactersOfBothPages) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        bool inBoth = codepage::unicodeToAnsi(codepage::oemToUnicode(byte)) >= 0;
        EXPECT_EQ(codepage::oemRoundTrips(byte), inBoth) << "OEM byte " << b;
    }
}

// Unicode's case within code page 437, as the build's table holds it.
TEST(CodePage, OemCapitalsStayInsideTheCodePage) {
    EXPECT_EQ(codepage::oemUpper('a'), 'A');
    EXPECT_EQ(codepage::oemUpper('A'), 'A');
    EXPECT_EQ(codepage::oemUpper('1'), '1');
    EXPECT_EQ(codepage::oemUpper(0x87), 0x80); // c cedilla
    EXPECT_EQ(codepage::oemUpper(0x81), 0x9A); // u diaeresis
    EXPECT_EQ(codepage::oemUpper(0x83), -1);   // a circumflex: its capital is not in 437
    EXPECT_EQ(codepage::oemUpper(0xE0), -1);   // alpha
    EXPECT_EQ(codepage::oemUpper(0xE1), 0xE1); // sharp s has no capital of its own
}

} // namespace

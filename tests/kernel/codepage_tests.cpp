/*
 * Runs all 256 byte values through the OEM and ANSI tables and their reverse lookups, where -1
 * means that the page lacks the character.
 */
#include "kernel/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, UnicodeLookupsInvertTheTables) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        // This holds only if no two bytes of a page share a code point, since the lookup must
        // return the byte started from.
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

} // namespace

#include "kernel/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

namespace {

// One byte through iconv; -1 when iconv has no exact conversion.
int iconvByte(const char* to, const char* from, unsigned char byte) {
    iconv_t cd = iconv_open(to, from);
    char in = static_cast<char>(byte);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || outPtr - out != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

TEST(CodePage, ExactConversionsAgreeWithIconvForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        int oem = iconvByte("IBM437", "CP1252", byte);
        if (oem >= 0) {
            EXPECT_EQ(codepage::ansiToOem(byte), oem) << "ANSI byte " << b;
        }
        int ansi = iconvByte("CP1252", "IBM437", byte);
        if (ansi >= 0) {
            EXPECT_EQ(codepage::oemToAnsi(byte), ansi) << "OEM byte " << b;
        }
    }
}

TEST(CodePage, UnicodeLookupsInvertTheTables) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(codepage::unicodeToOem(codepage::oemToUnicode(byte)), b);
        char32_t ansiPoint = codepage::ansiToUnicode(byte);
        EXPECT_EQ(codepage::unicodeToAnsi(ansiPoint), b);
    }
    EXPECT_EQ(codepage::unicodeToOem(U'\u00E9'), 0x82);  // e acute
    EXPECT_EQ(codepage::unicodeToAnsi(U'\u2591'), -1);   // light shade: OEM only
    EXPECT_EQ(codepage::unicodeToOem(U'\u20AC'), -1);    // euro sign: ANSI only
}

TEST(CodePage, RoundTripHoldsExactlyForCharactersOfBothPages) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        bool inBoth = codepage::unicodeToAnsi(codepage::oemToUnicode(byte)) >= 0;
        EXPECT_EQ(codepage::oemRoundTrips(byte), inBoth) << "OEM byte " << b;
    }
}

} // namespace

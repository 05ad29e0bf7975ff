/*
 * Checks both directions between the single-byte Windows character set and UTF-8, where É is C9
 * against C3 89 and € is 80 against E2 82 AC.
 */
#include "display/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, ConvertsToAndFromTheWindowsCharacterSet) {
    EXPECT_EQ(display::ansiToUtf8("Tralo - C:\\\xC9T\xC9"), "Tralo - C:\\\xC3\x89T\xC3\x89");
    EXPECT_EQ(display::ansiToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(display::utf8ToAnsi("\xC3\x89t\xC3\xA9 \xE2\x82\xAC"), "\xC9t\xE9 \x80");
    // Malformed sequences and characters outside the set are left out.
    EXPECT_EQ(display::utf8ToAnsi("a\xC3"), "a");
    EXPECT_EQ(display::utf8ToAnsi("a\xE4\xB8\x80z"), "az");
    EXPECT_EQ(display::utf8ToAnsi("\x80x"), "x");
}

/*
 * Checks that numbers are grouped with the separator held in the global localeSettings, and that
 * the same record is filled from the [intl] section of WIN.INI. The formatting tests set only
 * sThousand before they call formatNumber or formatBytes; both hand back the shared buffer
 * numberText, so a later call overwrites an earlier result. The reading tests start from a cleared
 * record and an empty Windows directory, write WIN.INI where they need one, call
 * readLocaleSettings and look at the fields or at a formatted number.
 */
#include "base/locale.h"

#include "common/windows_directory_fixture.h"

#include <platform/text.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using testing_support::WindowsDirectoryTest;

struct NumberCase {
    std::uint64_t value;
    const char* separator;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case; without it
// the struct would show as raw bytes.
void PrintTo(const NumberCase& number, std::ostream* out) {
    *out << number.value << " with '" << number.separator << "'";
}

class FormatNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumber, GroupsThreeDigitsFromTheRight) {
    const NumberCase& number = GetParam();
    lstrcpy(localeSettings.sThousand, number.separator);
    EXPECT_STREQ(formatNumber(number.value), number.text);
    // Compares addresses, not text: the result is the shared buffer itself.
    EXPECT_EQ(formatNumber(number.value), numberText);
}

INSTANTIATE_TEST_SUITE_P(
    ValuesAndSeparators, FormatNumber,
    testing::Values(NumberCase{0, ",", "0"}, NumberCase{999, ",", "999"},
                    NumberCase{1000, ",", "1,000"}, NumberCase{123456, ",", "123,456"},
                    NumberCase{1234567, ",", "1,234,567"},
                    NumberCase{4294967295u, ",", "4,294,967,295"},
                    // Past 32 bits: a 5 GiB file and the largest count there is.
                    NumberCase{4294967296u, ",", "4,294,967,296"},
                    NumberCase{5368709120u, ",", "5,368,709,120"},
                    NumberCase{UINT64_MAX, ",", "18,446,744,073,709,551,615"},
                    NumberCase{1234567, ".", "1.234.567"}, NumberCase{1234567, " ", "1 234 567"},
                    NumberCase{1234567, "", "1234567"},
                    NumberCase{UINT64_MAX, "", "18446744073709551615"}));

TEST(FormatNumber, LongestTextFitsTheBuffer) {
    lstrcpy(localeSettings.sThousand, ",");
    // 20 digits, 6 separators, the leading sign and the terminator make 28 bytes. The test asks
    // for equality, so a larger buffer fails as well as a smaller one.
    EXPECT_EQ(std::string(formatBytes(UINT64_MAX, true)).size() + 1, sizeof numberText);
}

TEST(FormatBytes, ALowerBoundLeadsWithAGreaterThanSign) {
    lstrcpy(localeSettings.sThousand, ",");
    EXPECT_STREQ(formatBytes(1234567, false), "1,234,567");
    EXPECT_STREQ(formatBytes(1234567, true), ">1,234,567");
    EXPECT_STREQ(formatBytes(0, true), ">0");
    EXPECT_EQ(formatBytes(0, true), numberText);
}

class ReadLocaleSettings : public WindowsDirectoryTest {
  protected:
    // Clears what an earlier test left in the global, so a field that is not read cannot pass on
    // an old value.
    void SetUp() override { localeSettings = LocaleSettings{}; }
};

TEST_F(ReadLocaleSettings, WithoutWinIniTakesTheDefaults) {
    readLocaleSettings();
    EXPECT_STREQ(localeSettings.sThousand, ",");
    EXPECT_EQ(localeSettings.iDate, 0);
    EXPECT_EQ(localeSettings.iTime, 0);
    EXPECT_STREQ(localeSettings.sDate, "/");
    EXPECT_STREQ(localeSettings.sTime, ":");
    EXPECT_STREQ(localeSettings.s1159, "AM");
    EXPECT_STREQ(localeSettings.s2359, "PM");
}

TEST_F(ReadLocaleSettings, TakesTheValuesOfIntlCutToTheirFields) {
    // The sThousand under [windows] must be ignored. Values longer than their field lose the tail:
    // ".'" becomes "." and "morning" becomes "morn".
    windowsDirectory.write("WIN.INI", "[windows]\r\nsThousand=x\r\n"
                                      "[intl]\r\nsThousand=.'\r\niDate=1\r\niTime=1\r\n"
                                      "sDate=-/\r\nsTime=h\r\ns1159=morning\r\ns2359=pm\r\n");
    readLocaleSettings();
    EXPECT_STREQ(localeSettings.sThousand, ".");
    EXPECT_EQ(localeSettings.iDate, 1);
    EXPECT_EQ(localeSettings.iTime, 1);
    EXPECT_STREQ(localeSettings.sDate, "-");
    EXPECT_STREQ(localeSettings.sTime, "h");
    EXPECT_STREQ(localeSettings.s1159, "morn");
    EXPECT_STREQ(localeSettings.s2359, "pm");
    EXPECT_STREQ(formatNumber(1234567), "1.234.567");
}

TEST_F(ReadLocaleSettings, TakesPresentValuesUnchecked) {
    // A key that is present but empty gives an empty string, not the default, and "two" reads as
    // 0.
    windowsDirectory.write("WIN.INI", "[Intl]\nsThousand=\niDate=two\niTime=2\ns1159=\n");
    readLocaleSettings();
    EXPECT_STREQ(localeSettings.sThousand, "");
    EXPECT_EQ(localeSettings.iDate, 0);
    EXPECT_EQ(localeSettings.iTime, 2);
    EXPECT_STREQ(localeSettings.s1159, "");
    EXPECT_STREQ(formatNumber(1234567), "1234567");
}

TEST_F(ReadLocaleSettings, ReadsAgainWhenWinIniChanged) {
    windowsDirectory.write("WIN.INI", "[intl]\nsThousand=.\n");
    readLocaleSettings();
    // The quotes keep the blank as the value, and the second read must see the new contents.
    windowsDirectory.write("WIN.INI", "[intl]\nsThousand=\" \"\niDate=2\n");
    readLocaleSettings();
    EXPECT_EQ(localeSettings.iDate, 2);
    EXPECT_STREQ(formatNumber(1000), "1 000");
}

} // namespace

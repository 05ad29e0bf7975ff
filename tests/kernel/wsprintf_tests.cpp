/*
 * Checks the text and the returned length of wsprintf, and the limit on what it writes. Each table
 * entry pairs an expected text with a function that makes the call, and the parameterised test
 * runs once per entry. The limit has its own test, because there the output is cut short.
 */
#include <platform/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The call is wrapped in a function because wsprintf is variadic: the number and types of the
// arguments differ from case to case and could not be kept as plain data.
struct FormatCase {
    const char* expected;
    std::function<int(char*)> format;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a parameter
// as its expected text.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.expected));
}

class Wsprintf : public testing::TestWithParam<FormatCase> {};

TEST_P(Wsprintf, WritesTheFormatAndReturnsItsLength) {
    char buffer[1100];
    // The fill holds no zero byte, so a matching string shows that wsprintf wrote its own NUL.
    std::memset(buffer, '#', sizeof buffer);
    int length = GetParam().format(buffer);
    EXPECT_STREQ(buffer, GetParam().expected);
    EXPECT_EQ(length, static_cast<int>(std::strlen(GetParam().expected)));
}

// The formats the program uses, and the flags around them.
INSTANTIATE_TEST_SUITE_P(
    Formats, Wsprintf,
    testing::Values(
        FormatCase{" 7/04/99   ",
                   [](char* b) { return wsprintf(b, "%2d%s%02d%s%02d   ", 7, "/", 4, "/", 99); }},
        FormatCase{"12:05 PM",
                   [](char* b) { return wsprintf(b, "%2d%s%02d %s", 12, ":", 5, "PM"); }},
        FormatCase{"23.59 ", [](char* b) { return wsprintf(b, "%2d%s%02d ", 23, ".", 59); }},
        FormatCase{"4294967295", [](char* b) { return wsprintf(b, "%lu", DWORD{4294967295u}); }},
        FormatCase{"0", [](char* b) { return wsprintf(b, "%lu", DWORD{0}); }},
        FormatCase{"-2147483648",
                   [](char* b) { return wsprintf(b, "%ld", LONG{-2147483647 - 1}); }},
        FormatCase{"-5 and 4000000000",
                   [](char* b) { return wsprintf(b, "%d and %u", -5, 4000000000u); }},
        FormatCase{
            "  -5|-05|-5  |00042",
            [](char* b) { return wsprintf(b, "%4d|%03d|%-4d|%05lu", -5, -5, -5, DWORD{42}); }},
        FormatCase{"ff|00FF|1a2b3c4d",
                   [](char* b) { return wsprintf(b, "%x|%04X|%lx", 255, 255, DWORD{0x1A2B3C4D}); }},
        FormatCase{"[  ab][ab  ][abc]",
                   [](char* b) { return wsprintf(b, "[%4s][%-4s][%2s]", "ab", "ab", "abc"); }},
        FormatCase{"[A][  B][C  ]",
                   [](char* b) { return wsprintf(b, "[%c][%3c][%-3c]", 'A', 'B', 'C'); }},
        FormatCase{"Do you really want to delete C:\\DOS\\EDIT.COM?",
                   [](char* b) {
                       return wsprintf(b, "Do you really want to delete %s?", "C:\\DOS\\EDIT.COM");
                   }},
        FormatCase{
            "100% (null) q",
            [](char* b) { return wsprintf(b, "100%% %s %q", static_cast<const char*>(nullptr)); }},
        FormatCase{"end", [](char* b) { return wsprintf(b, "end%"); }}));

// The 1024 bytes include the NUL: 1023 characters take indexes 0 to 1022, the NUL takes 1023, and
// index 1024 is the first that must keep its fill.
TEST(WsprintfLimit, NeverWritesPastOneThousandTwentyFourBytes) {
    std::string longText(3000, 'a');
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    // The first string alone overruns the limit, so nothing of "tail" appears.
    EXPECT_EQ(wsprintf(buffer, "%s%s", longText.c_str(), "tail"), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
    EXPECT_EQ(buffer[1024], '#');

    std::memset(buffer, '#', sizeof buffer);
    // Here the padding overruns the limit: of the 5000 characters asked for, the first 1023 are
    // zeros and the digit 1 is cut off.
    EXPECT_EQ(wsprintf(buffer, "%05000d", 1), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, '0'));
    EXPECT_EQ(buffer[1024], '#');
}

} // namespace

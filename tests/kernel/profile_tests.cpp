/*
 * Exercises the INI profile calls against real files in a temporary Windows directory. A table of
 * awkward file contents runs through one parameterised test, which reads one key back and checks
 * the text, the returned length and the byte just past the limit. The single tests then cover how
 * a file name is resolved, how a profile is replaced whole, and the calls that read win.ini.
 * Lookups pass a default that no test file contains, so a key that was not found can be told from
 * one whose value is empty.
 */
#include <platform/profile.h>

#include "common/dos_fixture.h"
#include "common/windows_directory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using testing_support::WindowsDirectoryTest;

// One profile and one lookup in it. The contents are a std::string, not a char pointer, so that a
// case can hold a NUL byte; expected may be longer than the limit allows, as the test cuts it.
struct AwkwardFile {
    const char* name;
    std::string contents;
    const char* section;
    const char* key;
    // The limit given to the call, terminator included. It must lie from 1 to 299: the test looks
    // at buffer[size] in a buffer of 300 bytes, and 0 would turn size - 1 into a huge count that
    // cuts nothing.
    int size;
    std::string expected; // "<default>" when the default must come back
};

constexpr const char* defaultValue = "<default>";

// GoogleTest finds this by argument-dependent lookup and prints the name for a case, where the
// contents may run to hundreds of thousands of bytes.
void PrintTo(const AwkwardFile& file, std::ostream* out) {
    *out << file.name;
}

// Gives length + 3 bytes, a valid key line: longLine(3) is "xxx=y" and a newline. The reader has
// to step over it as a key that does not match.
std::string longLine(std::size_t length) {
    return std::string(length, 'x') + "=y\n";
}

class ProfileReading : public WindowsDirectoryTest,
                       public testing::WithParamInterface<AwkwardFile> {};

TEST_P(ProfileReading, FindsTheValueOrGivesTheDefault) {
    const AwkwardFile& file = GetParam();
    windowsDirectory.write("zqwin.ini", file.contents);
    char buffer[300];
    // The filler makes a write beyond the limit visible in the last check.
    std::memset(buffer, '#', sizeof buffer);
    int length = GetPrivateProfileString(file.section, file.key, defaultValue, buffer, file.size,
                                         "zqwin.ini");
    // A value is cut to leave room for the terminator: with size 5, "Morning" becomes "Morn" and
    // the length is 4; with size 1 the text is empty and the length 0.
    std::string expected = file.expected.substr(0, file.size - 1);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(length, static_cast<int>(expected.size()));
    // This is the first byte outside the limit; a terminator written one place too far would
    // replace the '#'.
    EXPECT_EQ(buffer[file.size], '#');
}

// Holds no line break, NUL or equals sign, so each copy stays on one line and forms no key. Its
// bracket stands inside the line, where it must not open a section.
const std::string junk = "\xFF\xFE\x01\x7F\x80garbage\x1B[0m\x9F";

// The names become test names, so they must be unique and hold only letters, digits and
// underscores. NulEndsALine passes the length 19 (8 for the section line, 7 for "Sort=Na", 1 for
// the NUL, 3 for the rest), since a string built from the pointer alone would stop at the NUL. In
// LaterSectionOfTheSameNameIgnored the search ends with the first [Tralo], so the default comes
// back although a second one has the key. In EndOfFileByte nothing after the byte 0x1A counts.
INSTANTIATE_TEST_SUITE_P(
    AwkwardFiles, ProfileReading,
    testing::Values(
        AwkwardFile{"Plain", "[Tralo]\r\nSort=Name\r\n", "Tralo", "Sort", 260, "Name"},
        AwkwardFile{"CaseOfSectionAndKey", "[tRALO]\nsORT=Date\n", "Tralo", "Sort", 260, "Date"},
        AwkwardFile{"AccentedCase", "[Caf\xC9]\nKey=1\n", "caf\xE9", "key", 260, "1"},
        AwkwardFile{"FirstKeyWins", "[Tralo]\nSort=Size\nSort=Name\n", "Tralo", "Sort", 260,
                    "Size"},
        AwkwardFile{"LaterSectionOfTheSameNameIgnored",
                    "[Tralo]\nA=1\n[Other]\n[Tralo]\nSort=Name\n", "Tralo", "Sort", 260,
                    defaultValue},
        AwkwardFile{"BlanksAndTabsAroundEverything",
                    "  [ Tralo ]  \n \t Sort \t=  \t Name  x \t \n", "Tralo", "Sort", 260,
                    "Name  x"},
        AwkwardFile{"QuotesKeepBlanks", "[intl]\nsThousand=\" \"\ns1159=' am '\n", "intl",
                    "sThousand", 260, " "},
        AwkwardFile{"LoneQuoteStays", "[intl]\nsThousand=\"\n", "intl", "sThousand", 260, "\""},
        AwkwardFile{"EmptyValueIsNoDefault", "[Tralo]\nOnlyFileSizes=\n", "Tralo", "OnlyFileSizes",
                    260, ""},
        AwkwardFile{"EqualsInsideTheValue", "[Tralo]\nView=a=b\n", "Tralo", "View", 260, "a=b"},
        AwkwardFile{"NoFinalNewline", "[Tralo]\nSort=Name", "Tralo", "Sort", 260, "Name"},
        AwkwardFile{"CarriageReturnsOnly", "[Tralo]\rView=Size\rSort=Date", "Tralo", "Sort", 260,
                    "Date"},
        AwkwardFile{"CutToTheLimitLessOne", "[intl]\ns1159=Morning\n", "intl", "s1159", 5,
                    "Morning"},
        AwkwardFile{"LimitOfOne", "[intl]\nsDate=/\n", "intl", "sDate", 1, ""},
        AwkwardFile{"VeryLongLinesAround",
                    longLine(200000) + "[Tralo]\n" + longLine(100000) + "Sort=Name\n" +
                        longLine(300000),
                    "Tralo", "Sort", 260, "Name"},
        AwkwardFile{"VeryLongValueIsCut", "[Tralo]\nView=" + std::string(100000, 'v') + "\n",
                    "Tralo", "View", 260, std::string(259, 'v')},
        AwkwardFile{"BinaryJunkAround", junk + "\n[Tralo]\n" + junk + "\nSort=Name\n" + junk,
                    "Tralo", "Sort", 260, "Name"},
        AwkwardFile{"NulEndsALine", std::string("[Tralo]\nSort=Na\0me\n", 19), "Tralo", "Sort", 260,
                    "Na"},
        AwkwardFile{"EndOfFileByte", "[Tralo]\nView=Size\n\x1ASort=Name\n", "Tralo", "Sort", 260,
                    defaultValue},
        AwkwardFile{"CommentsAreNoKeys", "[Tralo]\n;Sort=Size\nSort=Name\n", "Tralo", "Sort", 260,
                    "Name"},
        AwkwardFile{"KeyBeforeAnySection", "Sort=Size\n[Tralo]\n", "Tralo", "Sort", 260,
                    defaultValue},
        AwkwardFile{"KeyOfAnotherSection", "[Other]\nSort=Size\n[Tralo]\nView=Name\n", "Tralo",
                    "Sort", 260, defaultValue},
        AwkwardFile{"PrefixOfAKeyIsNotTheKey", "[intl]\niDateX=1\niDat=2\n", "intl", "iDate", 260,
                    defaultValue},
        AwkwardFile{"SectionWithoutClosingBracket", "[Tralo\nSort=Name\n", "Tralo", "Sort", 260,
                    "Name"},
        AwkwardFile{"MissingSection", "[Other]\nSort=Name\n", "Tralo", "Sort", 260, defaultValue},
        AwkwardFile{"EmptyFile", "", "Tralo", "Sort", 260, defaultValue}),
    [](const testing::TestParamInfo<AwkwardFile>& info) { return info.param.name; });

// Reads one key of [Tralo] and answers it as a string, so the local buffer may go out of scope.
// Values longer than 63 characters would be cut, and a null file name is passed on as it is.
std::string privateString(const char* file, const char* key = "Sort") {
    char buffer[64];
    GetPrivateProfileString("Tralo", key, defaultValue, buffer, sizeof buffer, file);
    return buffer;
}

class Profiles : public WindowsDirectoryTest {};

// Profiles named by a path, on a temporary drive E:.
class ProfilePaths : public dos_testing::DosFixture {
  protected:
    // A member, not a base class, because DosFixture is already the GoogleTest fixture. GoogleTest
    // builds a new fixture for each test, so no profile carries over to the next one.
    testing_support::ScopedWindowsDirectory windowsDirectory;
};

TEST_F(Profiles, MissingFileOrSomethingElseInItsPlaceGivesTheDefault) {
    EXPECT_EQ(privateString("zqwin.ini"), defaultValue);
    // The name exists now but is no regular file, so finding the name alone must not be enough.
    std::filesystem::create_directory(windowsDirectory.path() / "dir.ini");
    EXPECT_EQ(privateString("dir.ini"), defaultValue);
    // A FIFO is never opened: reading it would wait for a writer.
    ASSERT_EQ(mkfifo((windowsDirectory.path() / "fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(privateString("fifo.ini"), defaultValue);
    EXPECT_EQ(privateString(""), defaultValue);
    EXPECT_EQ(privateString(nullptr), defaultValue);
}

TEST_F(Profiles, BareNameIsFoundInTheWindowsDirectoryWhateverItsCase) {
    windowsDirectory.write("ZQWIN.INI", "[Tralo]\nSort=Upper\n");
    EXPECT_EQ(privateString("zqwin.ini"), "Upper");
    // Where the host file system tells case apart, this adds a second file beside ZQWIN.INI. The
    // exact name must then win over the one that differs in case.
    windowsDirectory.write("zqwin.ini", "[Tralo]\nSort=Exact\n");
    EXPECT_EQ(privateString("zqwin.ini"), "Exact");
}

TEST_F(ProfilePaths, FullDosPathsNameTheirOwnFile) {
    std::string drive = mapDrive('E');
    dos_testing::makeHostDirectory(drive + "/else");
    dos_testing::writeHostFile(drive + "/else/my.ini", "[Tralo]\nSort=Elsewhere\n");
    // The same relative path holds another value here, so a lookup that fell back to the Windows
    // directory would answer "Windows" and not the default.
    windowsDirectory.write("else/my.ini", "[Tralo]\nSort=Windows\n");
    EXPECT_EQ(privateString("E:\\ELSE\\MY.INI"), "Elsewhere");
    // Only a full DOS path names a file: not the file's host path, nor a relative DOS path,
    // not even one relative to the Windows directory.
    EXPECT_EQ(privateString((drive + "/else/my.ini").c_str()), defaultValue);
    EXPECT_EQ(privateString("else\\my.ini"), defaultValue);
    // Drive and directory exist and only the file is missing; no other place is searched.
    EXPECT_EQ(privateString("E:\\ELSE\\NONE.INI"), defaultValue);
}

TEST_F(Profiles, ALinkInTheFilesPlaceIsTakenAsNoFile) {
    const std::filesystem::path target = windowsDirectory.write("real.ini", "[Tralo]\nSort=Real\n");
    std::filesystem::create_symlink(target, windowsDirectory.path() / "zqwin.ini");
    // Reading the target under its own name first shows that the file is good, so the default on
    // the next line can come only from the link.
    EXPECT_EQ(privateString("real.ini"), "Real");
    EXPECT_EQ(privateString("zqwin.ini"), defaultValue);
}

// --- Writing a profile whole ----------------------------------------------------------------

std::string hostFile(const std::filesystem::path& path) {
    return dos_testing::readHostFile(path.string());
}

TEST_F(Profiles, AWrittenProfileHoldsExactlyTheTextAndKeepsTheOldFilesNameAndMode) {
    // The length counts bytes, without a terminator: 9 for the section line and 11 for the key
    // line, line ends included.
    EXPECT_TRUE(WritePrivateProfileFile("zqwin.ini", "[Tralo]\r\nSort=Name\r\n", 20));
    EXPECT_EQ(hostFile(windowsDirectory.path() / "zqwin.ini"), "[Tralo]\r\nSort=Name\r\n");

    // The old text has 22 bytes and the new one 8, so a file overwritten without being shortened
    // would keep a visible tail.
    const std::filesystem::path upper = windowsDirectory.write("MY.INI", "a much longer old text");
    ASSERT_EQ(::chmod(upper.c_str(), 0604), 0);
    // Only the first 8 bytes count, two lines of 4; "ignored" must not reach the file. The name
    // differs in case from the file on disk, which must be replaced under its own name.
    EXPECT_TRUE(WritePrivateProfileFile("my.ini", "[A]\nb=c\nignored", 8));
    EXPECT_EQ(hostFile(upper), "[A]\nb=c\n");
    struct stat status {};
    ASSERT_EQ(::stat(upper.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits. A file newly created with
    // default permissions would not have 0604.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_FALSE(std::filesystem::exists(windowsDirectory.path() / "my.ini"));
}

TEST_F(Profiles, WhatCannotBeReplacedStaysAsItWas) {
    const std::filesystem::path readOnly = windowsDirectory.write("ro.ini", "old");
    // Only the file loses its write permission. The directory stays writable, so replacing the
    // file by a rename would work unless the file's own mode is looked at.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    std::filesystem::create_directory(windowsDirectory.path() / "dir.ini");
    ASSERT_EQ(mkfifo((windowsDirectory.path() / "fifo.ini").c_str(), 0600), 0);
    for (const char* name : {"ro.ini", "dir.ini", "fifo.ini", "", "E:\\NODRIVE.INI"}) {
        EXPECT_FALSE(WritePrivateProfileFile(name, "[A]\n", 4)) << name;
    }
    // Null text is refused even with length 0, and must not leave an empty zqwin.ini: the count
    // below allows just the three entries made above.
    EXPECT_FALSE(WritePrivateProfileFile("zqwin.ini", nullptr, 0));
    EXPECT_EQ(hostFile(readOnly), "old");
    EXPECT_TRUE(std::filesystem::is_directory(windowsDirectory.path() / "dir.ini"));
    // Nothing of the attempts is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(windowsDirectory.path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST_F(ProfilePaths, AProfileIsWrittenByItsFullDosPath) {
    const std::string drive = mapDrive('E');
    // No such file exists yet, so the host file is created with the name as given, in capitals.
    EXPECT_TRUE(WritePrivateProfileFile("E:\\MY.INI", "[A]\n", 4));
    EXPECT_EQ(dos_testing::readHostFile(drive + "/MY.INI"), "[A]\n");
}

TEST_F(Profiles, FileIsReadAfreshOnEveryCall) {
    windowsDirectory.write("zqwin.ini", "[Tralo]\nSort=Name\n");
    EXPECT_EQ(privateString("zqwin.ini"), "Name");
    // Both texts have the same length and are written in quick succession, so a cache that
    // compared only size or a coarse time stamp would still answer "Name".
    windowsDirectory.write("zqwin.ini", "[Tralo]\nSort=Date\n");
    EXPECT_EQ(privateString("zqwin.ini"), "Date");
}

TEST_F(Profiles, WinIniHoldsTheSystemSettings) {
    windowsDirectory.write("win.ini", "[windows]\nPrograms=exe com pif bat\n[intl]\nsDate=.\n");
    char buffer[80];
    // The result is the number of characters copied, without the terminator: four words of 3 and
    // three blanks make 15.
    EXPECT_EQ(GetProfileString("Windows", "Programs", "exe com", buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "exe com pif bat");
    // The key is missing, so the default is copied under the same limit: size 2 holds one
    // character and the terminator.
    EXPECT_EQ(GetProfileString("intl", "sTime", ":", buffer, 2), 1);
    EXPECT_STREQ(buffer, ":");
}

TEST_F(Profiles, NoBufferOrNoRoomCopiesNothing) {
    char buffer[4] = "abc";
    EXPECT_EQ(GetProfileString("intl", "sDate", "/", buffer, 0), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetProfileString("intl", "sDate", "/", nullptr, 4), 0);
    // A null default acts as an empty one. Unlike the calls above, this one has a buffer with
    // room, so it writes a terminator and "abc" is gone.
    EXPECT_EQ(GetProfileString("intl", "sDate", nullptr, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
}

// The text after "iDate=". A null line leaves the key out and must give the default 7, while an
// empty value gives 0.
struct NumberCase {
    const char* line; // nullptr: no such key
    UINT expected;
};

// PrintToString puts the text in quotes, so blanks show. The null check comes first because a
// std::string must not be built from a null pointer.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << (c.line == nullptr ? "no key" : testing::PrintToString(std::string(c.line)));
}

class ProfileNumbers : public WindowsDirectoryTest,
                       public testing::WithParamInterface<NumberCase> {};

TEST_P(ProfileNumbers, ReadsTheLeadingDecimalNumber) {
    std::string text = "[intl]\n";
    if (GetParam().line != nullptr) text += std::string("iDate=") + GetParam().line + "\n";
    windowsDirectory.write("WIN.INI", text);
    EXPECT_EQ(GetProfileInt("intl", "iDate", 7), GetParam().expected);
}

// Reading stops at the first character that is no digit, so "12abc" gives 12 and "-1" gives 0.
// Quotes are taken off before the number is read. A number too large for UINT stops at 4294967295
// and does not wrap round.
INSTANTIATE_TEST_SUITE_P(Values, ProfileNumbers,
                         testing::Values(NumberCase{"1", 1}, NumberCase{"  2  ", 2},
                                         NumberCase{"12abc", 12}, NumberCase{"abc", 0},
                                         NumberCase{"", 0}, NumberCase{"-1", 0},
                                         NumberCase{"\"3\"", 3},
                                         NumberCase{"99999999999999", 4294967295u},
                                         NumberCase{nullptr, 7}));

} // namespace

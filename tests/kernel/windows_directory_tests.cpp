/*
 * Checks where the Windows directory lies, both as the DOS path that GetWindowsDirectory answers
 * and as the host path that the settings functions give. The tests set or clear TRALO_WINDIR for
 * their own scope and then ask one side or both. A host directory has a DOS path only if some
 * drive covers it, so a test that expects one maps or reloads the drives before it asks.
 */
#include <platform/profile.h>

#include "common/dos_fixture.h"
#include "common/scoped_environment.h"
#include "kernel/dos_path_bridge.h"
#include "settings/windows_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace dos_testing;
using testing_support::ScopedEnvironment;

// A successful call returns the length without the NUL. A failed one returns 0 and leaves the
// buffer empty as it was set here, so the length check still holds and the result is an empty
// string.
std::string windowsDirectory() {
    char buffer[260] = "";
    UINT length = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(length, std::strlen(buffer));
    return buffer;
}

// Each test maps its own drives, or with DosReloadDrives takes the table the Windows
// directory's SYSTEM.INI gives: with none there, C: is the host's root.
class WindowsDirectory : public DosFixture {};

TEST_F(WindowsDirectory, IsTheDosPathOfTraloWindirMadeWhenMissing) {
    std::string drive = mapDrive('W');
    std::string host = drive + "/Some Dir/win";
    ScopedEnvironment variable("TRALO_WINDIR", host.c_str());
    // This call makes the missing directories, so the check that they exist has to follow it.
    std::string answer = windowsDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(host));
    EXPECT_EQ(settings::windowsDirectoryHostPath(), host);
    // "Some Dir" is no DOS name: the path holds its alias, the root's only entry.
    std::vector<std::string> rootNames = searchNames("W:\\*.*");
    ASSERT_EQ(rootNames.size(), 1u);
    EXPECT_NE(rootNames[0].find('~'), std::string::npos) << rootNames[0];
    // The alias is read back from the listing, so the test does not depend on how it is formed.
    EXPECT_EQ(answer, "W:\\" + rootNames[0] + "\\WIN");
}

TEST_F(WindowsDirectory, OutsideEveryDriveHasNoDosPathButKeepsItsFiles) {
    mapDrive('W');
    std::string host = scratch() + "/elsewhere";
    ScopedEnvironment variable("TRALO_WINDIR", host.c_str());
    // The mark shows that a failed call leaves the buffer alone.
    char buffer[260] = "#";
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "#");
    EXPECT_EQ(settings::hostPathInWindowsDirectory("WIN.INI"), host + "/WIN.INI");
}

TEST_F(WindowsDirectory, DefaultsToConfigTraloInTheHomeDirectoryOnDriveC) {
    TempDirectory home;
    ScopedEnvironment noVariable("TRALO_WINDIR", nullptr);
    ScopedEnvironment homeVariable("HOME", home.path().c_str());
    // Must come after both variables are set, since they decide which SYSTEM.INI is looked for.
    DosReloadDrives(); // nothing configured anywhere
    std::string expected = home.path() + "/.config/tralo";
    std::string answer = windowsDirectory();
    EXPECT_EQ(settings::windowsDirectoryHostPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(answer.substr(0, 3), "C:\\");
    // ".config" is no DOS name either, so the answer is checked by mapping it back to the host.
    EXPECT_EQ(kernel::hostPathOfDosPath(answer), expected) << answer;
}

TEST_F(WindowsDirectory, RootKeepsItsBackslash) {
    ScopedEnvironment variable("TRALO_WINDIR", "/");
    DosReloadDrives();
    // Without the backslash, "C:" would mean the drive's current directory.
    EXPECT_EQ(windowsDirectory(), "C:\\");
}

TEST_F(WindowsDirectory, SmallBufferGetsNothingAndLearnsTheSizeNeeded) {
    std::string drive = mapDrive('W');
    makeHostDirectory(drive + "/win");
    ScopedEnvironment variable("TRALO_WINDIR", (drive + "/win").c_str());
    char buffer[7] = {'#', '#', '#', '#', '#', '#', '#'};
    // One byte too few: the answer counts the NUL (7), while a successful call below does not (6).
    EXPECT_EQ(GetWindowsDirectory(buffer, 6), 7u); // "W:\WIN" and its NUL
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), 7u);
    EXPECT_EQ(GetWindowsDirectory(buffer, 7), 6u);
    EXPECT_STREQ(buffer, "W:\\WIN");
}

TEST_F(WindowsDirectory, LinksAndTrailingSlashesAreResolved) {
    std::filesystem::create_directory(scratch() + "/real");
    std::filesystem::create_directory_symlink(scratch() + "/real", scratch() + "/link");
    std::string configured = scratch() + "/link/";
    ScopedEnvironment variable("TRALO_WINDIR", configured.c_str());
    EXPECT_EQ(settings::windowsDirectoryHostPath(), scratch() + "/real");
}

TEST_F(WindowsDirectory, UnusableDirectoryGivesZero) {
    mapDrive('W', scratch());
    writeHostFile(scratch() + "/file", "x");
    // Nothing can be made beneath a plain file. W: covers this path, so the zero comes from the
    // failed creation and not from a missing drive.
    std::string underAFile = scratch() + "/file/win";
    ScopedEnvironment variable("TRALO_WINDIR", underAFile.c_str());
    char buffer[260];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 0u);
    EXPECT_EQ(settings::hostPathInWindowsDirectory("WIN.INI"), std::nullopt);
}

TEST_F(WindowsDirectory, FilesInItAreFoundWhateverTheirCase) {
    ScopedEnvironment variable("TRALO_WINDIR", scratch().c_str());
    writeHostFile(scratch() + "/System.Ini", "");
    EXPECT_EQ(settings::hostPathInWindowsDirectory("SYSTEM.INI"), scratch() + "/System.Ini");
    // No such file exists, so the name comes back in the case it was asked in.
    EXPECT_EQ(settings::hostPathInWindowsDirectory("new.ini"), scratch() + "/new.ini");
}

} // namespace

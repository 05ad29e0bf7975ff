#include <platform/profile.h>

#include "common/scoped_environment.h"
#include "common/temp_dir.h"
#include "kernel/dos_path_bridge.h"
#include "kernel/windows_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using testing_support::ScopedEnvironment;
using testing_support::TempDir;

std::string windowsDirectory() {
    char buffer[260];
    UINT length = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(length, std::strlen(buffer));
    return buffer;
}

TEST(WindowsDirectory, IsTheDosPathOfTraloWindirMadeWhenMissing) {
    TempDir temp;
    std::string host = (temp.path() / "Some Dir" / "win").string();
    ScopedEnvironment variable("TRALO_WINDIR", host.c_str());
    EXPECT_EQ(windowsDirectory(), kernel::dosPathOfHostPath(host));
    EXPECT_TRUE(std::filesystem::is_directory(host));
    EXPECT_EQ(kernel::windowsDirectoryHostPath(), host);
}

TEST(WindowsDirectory, DefaultsToConfigTraloInTheHomeDirectory) {
    TempDir home;
    ScopedEnvironment noVariable("TRALO_WINDIR", nullptr);
    ScopedEnvironment homeVariable("HOME", home.path().c_str());
    std::string expected = (home.path() / ".config" / "tralo").string();
    EXPECT_EQ(kernel::windowsDirectoryHostPath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST(WindowsDirectory, LinksAndTrailingSlashesAreResolved) {
    TempDir temp;
    std::filesystem::create_directory(temp.path() / "real");
    std::filesystem::create_directory_symlink(temp.path() / "real", temp.path() / "link");
    std::string configured = (temp.path() / "link").string() + "/";
    ScopedEnvironment variable("TRALO_WINDIR", configured.c_str());
    EXPECT_EQ(kernel::windowsDirectoryHostPath(), (temp.path() / "real").string());
}

TEST(WindowsDirectory, RootKeepsItsBackslash) {
    ScopedEnvironment variable("TRALO_WINDIR", "/");
    EXPECT_EQ(windowsDirectory(), "C:\\");
}

TEST(WindowsDirectory, SmallBufferGetsNothingAndLearnsTheSizeNeeded) {
    ScopedEnvironment variable("TRALO_WINDIR", "/");
    char buffer[3] = {'#', '#', '#'};
    EXPECT_EQ(GetWindowsDirectory(buffer, 3), 4u);
    EXPECT_EQ(buffer[0], '#');
}

TEST(WindowsDirectory, UnusableDirectoryGivesZero) {
    TempDir temp;
    std::string underAFile = temp.write("file", "x").string() + "/win";
    ScopedEnvironment variable("TRALO_WINDIR", underAFile.c_str());
    char buffer[260];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 0u);
    EXPECT_EQ(kernel::hostPathInWindowsDirectory("WIN.INI"), std::nullopt);
}

TEST(WindowsDirectory, FilesInItAreFoundWhateverTheirCase) {
    TempDir temp;
    ScopedEnvironment variable("TRALO_WINDIR", temp.path().c_str());
    temp.write("System.Ini", "");
    EXPECT_EQ(kernel::hostPathInWindowsDirectory("SYSTEM.INI"),
              (temp.path() / "System.Ini").string());
    EXPECT_EQ(kernel::hostPathInWindowsDirectory("new.ini"), (temp.path() / "new.ini").string());
}

TEST(DosPathBridge, FixedMappingPutsDriveCOnTheRoot) {
    EXPECT_EQ(kernel::dosPathOfHostPath("/"), "C:\\");
    EXPECT_EQ(kernel::dosPathOfHostPath("/home/x/.config/tralo"), "C:\\HOME\\X\\.CONFIG\\TRALO");
    EXPECT_EQ(kernel::hostPathOfDosPath("/usr/bin/env"), "/usr/bin/env");
    EXPECT_EQ(kernel::hostPathOfDosPath("C:\\DOS\\EDIT.COM"), std::nullopt);
    EXPECT_EQ(kernel::hostPathOfDosPath(""), std::nullopt);
}

} // namespace

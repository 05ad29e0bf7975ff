// `cmake --install` of this build into a fresh prefix: every file lands where the desktop,
// the shell and man look for it, and the installed files are well formed.
#include "common/temp_dir.h"
#include "e2e/child_process.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

using testing_support::ProcessOptions;
using testing_support::runProcess;
using testing_support::TempDirectory;

// The icon test derives both the directory name and the expected picture size from each number: 32
// stands for hicolor/32x32/apps and a PNG of 32 by 32 pixels.
constexpr int iconSizes[] = {32, 64, 128};

std::string contentsOf(const std::string& path) {
    return testing_support::detail::contentsOf(path);
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    bool inEntry = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('[')) {
            // Each group header sets this anew, so keys of a later group can neither be added nor
            // overwrite those of the main one.
            inEntry = line == "[Desktop Entry]";
        } else if (std::size_t equals = line.find('='); inEntry && equals != line.npos) {
            // Split at the first '=' only, so a value may hold more of them; a repeated key keeps
            // its last value.
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

struct PngSize {
    std::uint32_t width = 0, height = 0;
    bool operator==(const PngSize&) const = default;
};

// The size in a PNG's header; 0 by 0 when the file is no PNG.
PngSize pngSize(const std::string& path) {
    std::string bytes = contentsOf(path);
    // The 24 bytes are the signature (8), the chunk's length and type (4 each), then width and
    // height (4 each). Checking the length first keeps the reads at 16 and 20 within the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {};
    }
    auto bigEndian = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend its
        // sign over the higher bits. Bytes 00 00 01 00 give 256.
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

bool onPath(const std::string& program) {
    // An unset PATH reads as an empty list, so the program counts as not found.
    std::istringstream directories(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        if (::access((directory + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

class InstallTest : public testing::Test {
  protected:
    // Runs before each test, so every test has an installation of its own; a failed assertion here
    // keeps the test's body from running.
    void SetUp() override {
        auto result =
            runProcess({TRALO_CMAKE, "--install", TRALO_BUILD_DIR, "--prefix", prefix.path()});
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    }

    std::string installed(const std::string& relative) const {
        return prefix.path() + "/" + relative;
    }

    TempDirectory prefix;
};

TEST_F(InstallTest, TheDesktopEntryStartsTheInstalledProgramWithItsIcon) {
    auto keys = desktopEntryKeys(contentsOf(installed("share/applications/tralo.desktop")));
    ASSERT_FALSE(keys.empty()) << "no desktop entry";
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Categories"], "System;FileTools;FileManager;");

    // The reference stays valid although keys["Icon"] below may insert an entry, since a map's
    // insertions don't move its elements.
    const std::string& exec = keys["Exec"];
    // "tralo %f" splits into "tralo" and " %f"; without a blank the whole value is the program.
    std::string program = exec.substr(0, exec.find(' '));
    EXPECT_EQ(::access(installed("bin/" + program).c_str(), X_OK), 0) << exec;
    EXPECT_EQ(exec.substr(program.size()), " %f");

    for (int size : iconSizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::string icon = installed("share/icons/hicolor/" + folder + "/apps/" + keys["Icon"]);
        // A file that is no PNG gives 0 by 0 and so fails here too. The outer parentheses keep the
        // macro from splitting its arguments at the comma within the braces.
        EXPECT_EQ(pngSize(icon + ".png"), (PngSize{std::uint32_t(size), std::uint32_t(size)}))
            << icon;
    }
}

TEST_F(InstallTest, TheInstalledProgramRunsOnItsOwn) {
    auto result = runProcess({installed("bin/tralo"), "--version"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Tralo 1.1\n");
}

TEST_F(InstallTest, TheDesktopEntryPassesTheValidator) {
    if (!onPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils is not installed";
    auto result =
        runProcess({"desktop-file-validate", installed("share/applications/tralo.desktop")});
    EXPECT_EQ(result.exitCode, 0);
    // Compared as well as the exit code, so a remark printed on success also fails the test.
    EXPECT_EQ(result.out + result.err, "");
}

TEST_F(InstallTest, ManRendersTheManualPageWithoutWarnings) {
    if (!onPath("man")) GTEST_SKIP() << "man-db is not installed";
    ProcessOptions options;
    // A fixed width makes the layout independent of the terminal, and cat as pager keeps man from
    // waiting for a key.
    options.environment = {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}};
    auto result =
        runProcess({"man", "--warnings", "-l", installed("share/man/man1/tralo.1")}, options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("TRALO(1)")) << result.out.substr(0, 200);
    for (const char* section :
         {"NAME", "SYNOPSIS", "DRIVES", "MOUSE", "KEYS", "FILES", "ENVIRONMENT"}) {
        // The newlines on both sides accept only a heading alone on its line at the left margin,
        // not the same word within the text.
        EXPECT_NE(result.out.find(std::string("\n") + section + "\n"), std::string::npos)
            << section;
    }
}

} // namespace

#include <platform/program.h>

#include "common/dos_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace dos_testing;

// A shell script that writes its own path, its arguments and its session into a marker file
// beside it.
constexpr std::string_view markerScript = R"sh(#!/bin/sh
stat=$(cat /proc/$$/stat)
set -- "$@" "session=$(echo "${stat##*) }" | cut -d' ' -f4)"
printf '%s|' "$0" "$@" > "$(dirname "$0")/marker.tmp"
mv "$(dirname "$0")/marker.tmp" "$(dirname "$0")/marker"
)sh";

// Programs on a temporary drive E:, in a directory whose name has blanks, quotes and a
// semicolon, as a shell would misread it. The tests run from the drive's root, where such a
// shell would run what it misread.
class WinExecTest : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        drive = mapDrive('E');
        directory = drive + "/" + directoryName;
        makeHostDirectory(directory);
        std::filesystem::current_path(drive);
    }
    void TearDown() override {
        std::filesystem::current_path(launchDirectory);
        DosFixture::TearDown();
    }

    // An executable file in the directory; answers its host path.
    std::string script(const std::string& name, std::string_view text = markerScript) {
        std::string path = directory + "/" + name;
        writeHostFile(path, text);
        ::chmod(path.c_str(), 0700);
        return path;
    }

    // The DOS path the program sees for a host path: aliases for names that are no DOS names.
    static std::string dosPathOf(const std::string& hostPath) {
        char dosPath[260] = "";
        EXPECT_TRUE(HostPathToDosPath(hostPath.c_str(), dosPath, sizeof dosPath)) << hostPath;
        return dosPath;
    }

    // Waits for the started program's marker; a program that never writes one fails here.
    std::string marker() {
        std::string path = directory + "/marker";
        for (int attempt = 0; attempt < 1000 && !hostExists(path); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string text = readHostFile(path);
        ::unlink(path.c_str());
        return text;
    }

    static std::set<std::string> entries(const std::string& where) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path launchDirectory = std::filesystem::current_path();
    std::string drive;
    std::string directoryName = "dir with 'quotes' \"and\"; semi";
    std::string directory;
};

std::string ownSession() {
    return "session=" + std::to_string(getsid(0));
}

TEST_F(WinExecTest, RunsExactlyTheFileWhoseNameHoldsBlanksQuotesAndASemicolon) {
    std::string programName = "run \"me\"; touch injected";
    std::string program = script(programName);
    std::string commandLine = dosPathOf(program);
    // Aliases: the DOS path itself holds nothing a shell would split or run.
    EXPECT_EQ(commandLine.find_first_of(" '\";"), std::string::npos) << commandLine;
    EXPECT_GT(WinExec(commandLine.c_str(), SW_SHOWNORMAL), 31u);
    std::string written = marker();
    EXPECT_EQ(written.rfind(program + "|session=", 0), 0u) << written;
    EXPECT_EQ(written.find(ownSession() + "|"), std::string::npos) << "not detached: " << written;
    EXPECT_EQ(entries(directory), (std::set<std::string>{programName}));
    EXPECT_EQ(entries(drive), (std::set<std::string>{directoryName}));
}

TEST_F(WinExecTest, WordsAfterTheProgramAreItsArguments) {
    std::string program = script("tool");
    std::string commandLine = dosPathOf(program) + " one  two;three \"four\"";
    EXPECT_GT(WinExec(commandLine.c_str(), SW_SHOWNORMAL), 31u);
    EXPECT_EQ(marker().rfind(program + "|one|two;three|\"four\"|session=", 0), 0u);
}

// DOS names hold no blank, so in the DOS paths the program builds the first blank ends the
// program's name. A lookup also takes a file's exact host name, which may hold blanks: then
// the longest part of the line that names a file is the program.
TEST_F(WinExecTest, LongestPrefixNamingAFileIsTheProgram) {
    std::string shorter = script("a");
    std::string longer = script("a b");
    std::string directoryPath = dosPathOf(directory);
    struct Case {
        std::string commandLine;
        std::string expectedMarker;
    };
    const Case cases[] = {
        {directoryPath + "\\A B C", shorter + "|B|C|session="}, // "A B" is no name of "a b"
        {directoryPath + "\\a b c", longer + "|c|session="},
    };
    for (const Case& c : cases) {
        EXPECT_GT(WinExec(c.commandLine.c_str(), SW_SHOWNORMAL), 31u) << c.commandLine;
        EXPECT_EQ(marker().rfind(c.expectedMarker, 0), 0u) << c.commandLine;
    }
}

TEST_F(WinExecTest, LeavesNoChildToReap) {
    std::string program = script("tool");
    ASSERT_GT(WinExec(dosPathOf(program).c_str(), SW_SHOWNORMAL), 31u);
    marker();
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(WinExecTest, FailuresAnswerAsWindowsDoes) {
    std::string runnable = script("tool");
    std::string notExecutable = directory + "/plain.txt";
    writeHostFile(notExecutable, "text");
    std::string noFormat = script("noformat", "\x7F"
                                              "ELF junk");
    std::string directoryPath = dosPathOf(directory);
    struct Case {
        std::string commandLine;
        UINT expected;
    };
    const Case cases[] = {
        {directoryPath + "\\MISSING", 2},
        {directoryPath + "\\NODIR\\TOOL arg", 3},
        {"Q:\\TOOL", 3}, // no such drive
        {dosPathOf(notExecutable), 11},
        {dosPathOf(noFormat), 11},
        {directoryPath, 2}, // a directory is no program
        {"E:\\", 2},
        {runnable, 3}, // a host path is no DOS path
        {"", 2},
        {"   ", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinExec(c.commandLine.c_str(), SW_SHOWNORMAL), c.expected) << c.commandLine;
    }
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), 2u);
}

} // namespace

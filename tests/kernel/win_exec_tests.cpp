#include <platform/program.h>

#include "common/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::TempDir;

// A shell script that writes its own path, its arguments and its session into a marker file
// beside it.
constexpr std::string_view markerScript = R"sh(#!/bin/sh
stat=$(cat /proc/$$/stat)
set -- "$@" "session=$(echo "${stat##*) }" | cut -d' ' -f4)"
printf '%s|' "$0" "$@" > "$(dirname "$0")/marker.tmp"
mv "$(dirname "$0")/marker.tmp" "$(dirname "$0")/marker"
)sh";

class WinExecTest : public testing::Test {
  protected:
    TempDir temp;
    // A directory whose name has blanks, quotes and a semicolon, as a shell would misread it.
    std::filesystem::path directory = temp.path() / "dir with 'quotes' \"and\"; semi";

    std::filesystem::path script(const std::string& name, std::string_view text = markerScript) {
        std::filesystem::path path = temp.write(directory.filename() / name, text);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Waits for the started program's marker; a program that never writes one fails here.
    std::string marker() {
        std::filesystem::path path = directory / "marker";
        for (int attempt = 0; attempt < 1000 && !std::filesystem::exists(path); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::set<std::string> entries(const std::filesystem::path& where) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

std::string ownSession() {
    return "session=" + std::to_string(getsid(0));
}

TEST_F(WinExecTest, RunsExactlyTheFileWhoseNameHoldsBlanksQuotesAndASemicolon) {
    std::filesystem::path program = script("run \"me\"; touch injected");
    // A shell would have run "touch injected" in the current directory.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    UINT answer = WinExec(program.c_str(), SW_SHOWNORMAL);
    std::filesystem::current_path(previous);
    EXPECT_GT(answer, 31u);
    std::string written = marker();
    EXPECT_EQ(written.rfind(program.string() + "|session=", 0), 0u) << written;
    EXPECT_EQ(written.find(ownSession() + "|"), std::string::npos) << "not detached: " << written;
    EXPECT_EQ(entries(directory), (std::set<std::string>{program.filename().string(), "marker"}));
    EXPECT_EQ(entries(temp.path()), (std::set<std::string>{directory.filename().string()}));
}

TEST_F(WinExecTest, WordsAfterTheProgramAreItsArguments) {
    std::filesystem::path program = script("tool");
    std::string commandLine = program.string() + " one  two;three \"four\"";
    EXPECT_GT(WinExec(commandLine.c_str(), SW_SHOWNORMAL), 31u);
    EXPECT_EQ(marker().rfind(program.string() + "|one|two;three|\"four\"|session=", 0), 0u);
}

TEST_F(WinExecTest, LongestPrefixNamingAFileIsTheProgram) {
    std::filesystem::path shorter = script("a");
    std::filesystem::path longer = script("a b");
    std::string commandLine = shorter.string() + " b c";
    EXPECT_GT(WinExec(commandLine.c_str(), SW_SHOWNORMAL), 31u);
    EXPECT_EQ(marker().rfind(longer.string() + "|c|session=", 0), 0u);
}

TEST_F(WinExecTest, LeavesNoChildToReap) {
    std::filesystem::path program = script("tool");
    ASSERT_GT(WinExec(program.c_str(), SW_SHOWNORMAL), 31u);
    marker();
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(WinExecTest, FailuresAnswerAsWindowsDoes) {
    std::filesystem::path notExecutable = temp.write("plain.txt", "text");
    std::filesystem::path noFormat = script("noformat", "\x7F"
                                                        "ELF junk");
    struct Case {
        std::string commandLine;
        UINT expected;
    };
    const Case cases[] = {
        {(temp.path() / "missing").string(), 2},
        {(temp.path() / "nodir" / "tool").string() + " arg", 3},
        {notExecutable.string(), 11},
        {noFormat.string(), 11},
        {temp.path().string(), 2}, // a directory is no program
        {"C:\\DOS\\EDIT.COM", 3},  // not resolvable until the DOS layer answers
        {"", 2},
        {"   ", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinExec(c.commandLine.c_str(), SW_SHOWNORMAL), c.expected) << c.commandLine;
    }
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), 2u);
}

} // namespace

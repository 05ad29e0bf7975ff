/*
 * Checks four small kernel services: the version number, the error mode, procedure instances and
 * the command line handed to the program. The command line tests take the most setting up: a
 * fixture maps a temporary drive and works from inside it, and a helper turns a list of words into
 * argc and argv. Error mode and working directory belong to the whole process, so the tests that
 * change them put them back.
 */
#include <platform/program.h>

#include "common/dos_fixture.h"
#include "kernel/command_line.h"
#include "kernel/dos_path_bridge.h"
#include "kernel/error_mode.h"
#include "kernel/proc_instance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dos_testing::DosFixture;
using dos_testing::makeHostDirectory;

// The two procedures return different values, which also keeps a linker that merges identical
// functions from giving them one address. The tests below tell them apart by address.
LRESULT firstProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
LRESULT secondProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 2;
}

TEST(Version, IsWindowsThreeTenOnDosFive) {
    // The two halves are packed in opposite order: Windows has its major number in the low byte,
    // DOS in the high byte. 3.10 on 5.0 is therefore 0x05000A03.
    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
    EXPECT_EQ(HIBYTE(HIWORD(version)), 5);
    EXPECT_EQ(LOBYTE(HIWORD(version)), 0);
}

TEST(ErrorMode, SetReturnsTheModeBeforeAndTheDosLayerCanReadIt) {
    UINT original = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(kernel::currentErrorMode(), SEM_FAILCRITICALERRORS);
    // This call restores the mode for later tests and also checks that the previous one is
    // returned.
    EXPECT_EQ(SetErrorMode(original), SEM_FAILCRITICALERRORS);
    EXPECT_EQ(kernel::currentErrorMode(), original);
}

TEST(ProcInstances, StandForTheirProcedureUntilFreed) {
    // The same procedure is given twice on purpose: each call makes an instance of its own, so
    // freeing one must leave the other valid.
    FARPROC first = MakeProcInstance(firstProcedure, 1);
    FARPROC again = MakeProcInstance(firstProcedure, 1);
    FARPROC second = MakeProcInstance(secondProcedure, 1);
    EXPECT_NE(first, again);
    EXPECT_GT(first, 0xFFFFu); // never mistaken for a 16-bit handle
    EXPECT_EQ(ProcInstanceTarget(first), firstProcedure);
    EXPECT_EQ(ProcInstanceTarget(second), secondProcedure);

    FreeProcInstance(first);
    EXPECT_EQ(ProcInstanceTarget(first), nullptr);
    EXPECT_EQ(ProcInstanceTarget(again), firstProcedure);
    // Made right after a free, when a table that reused its slots would hand out the old number. A
    // stale value would then reach the wrong procedure.
    FARPROC later = MakeProcInstance(secondProcedure, 1);
    EXPECT_NE(later, first); // numbers are not given twice
    FreeProcInstance(again);
    FreeProcInstance(second);
    FreeProcInstance(later);
    FreeProcInstance(first); // freeing twice does no harm

    EXPECT_EQ(MakeProcInstance(nullptr, 1), 0u);
    EXPECT_EQ(ProcInstanceTarget(0), nullptr);
    EXPECT_EQ(ProcInstanceTarget(0x12345678), nullptr);
}

TEST(ProcInstances, LastingInstanceIsOnePerProcedureAndOutlivesFree) {
    FARPROC lasting = kernel::lastingProcInstance(firstProcedure);
    EXPECT_EQ(kernel::lastingProcInstance(firstProcedure), lasting);
    EXPECT_NE(kernel::lastingProcInstance(secondProcedure), lasting);
    // Ordinary instances end here; a lasting one ignores the call, so code that shares it cannot
    // lose it through someone else's free.
    FreeProcInstance(lasting);
    EXPECT_EQ(ProcInstanceTarget(lasting), firstProcedure);
    EXPECT_EQ(kernel::lastingProcInstance(nullptr), 0u);
}

std::string commandLineOf(std::vector<std::string> arguments) {
    // Takes the place of the program's own name, which is not part of the result. It must be
    // inserted before the pointers are collected, because inserting moves the strings and would
    // leave the pointers dangling.
    arguments.insert(arguments.begin(), "tralo");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return kernel::programCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A temporary drive E: with the directories SUB and SUB\INNER, typed from inside SUB.
class CommandLine : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        drive = mapDrive('E');
        makeHostDirectory(drive + "/sub");
        makeHostDirectory(drive + "/sub/inner");
        // Comes last because the directory must exist before it can be entered. Relative arguments
        // in the tests are resolved from here.
        std::filesystem::current_path(drive + "/sub");
    }
    void TearDown() override {
        // Leaves the temporary drive before the base class cleans up, so later tests do not start
        // in a directory of this one.
        std::filesystem::current_path(launchDirectory);
        DosFixture::TearDown();
    }

    std::string drive;
    // Set when the fixture is constructed, before SetUp changes the directory, so it holds the
    // directory the tests were launched from.
    std::filesystem::path launchDirectory = std::filesystem::current_path();
};

TEST_F(CommandLine, ArgumentsAreJoinedBySingleBlanks) {
    EXPECT_EQ(commandLineOf({}), "");
    EXPECT_EQ(commandLineOf({"C:\\DOS"}), "C:\\DOS");
    EXPECT_EQ(commandLineOf({"C:\\MY", "DOCS"}), "C:\\MY DOCS");
    EXPECT_EQ(commandLineOf({"A:"}), "A:");
}

TEST_F(CommandLine, HostPathsBecomeDosPaths) {
    std::filesystem::create_directory_symlink(drive + "/sub/inner", drive + "/link");
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Words are joined by blanks before the path is looked up: "my", "missing" and "dir" become
    // one missing name below E:\SUB. Parts that exist appear in capitals, missing ones keep their
    // case.
    const Case cases[] = {
        {{"."}, "E:\\SUB"},
        {{".."}, "E:\\"},
        {{"inner/"}, "E:\\SUB\\INNER"},
        {{drive + "/sub/"}, "E:\\SUB"},
        {{drive + "/./sub/../sub/inner"}, "E:\\SUB\\INNER"},
        {{drive + "/link"}, "E:\\SUB\\INNER"}, // the DOS path never goes through a link
        // Relative to the working directory, as a shell takes them.
        {{"inner"}, "E:\\SUB\\INNER"},
        {{"../sub/inner"}, "E:\\SUB\\INNER"},
        // What does not exist keeps its missing names as typed after its drive's path.
        {{drive + "/missing"}, "E:\\missing"},
        {{"my", "missing", "dir"}, "E:\\SUB\\my missing dir"},
        {{"inner/gone/deeper/"}, "E:\\SUB\\INNER\\gone\\deeper"},
        // No drive reaches it: its host path, which names no drive.
        {{scratch()}, scratch()},
        {{scratch() + "/nothing/./here"}, scratch() + "/nothing/here"},
    };
    for (const Case& c : cases) {
        // The message uses the first argument, so a case must have at least one.
        EXPECT_EQ(commandLineOf(c.arguments), c.expected) << c.arguments.front();
    }
}

TEST_F(CommandLine, HostPathWithABlankBecomesTheDosPathOfThatDirectory) {
    makeHostDirectory(drive + "/my docs");
    makeHostDirectory(drive + "/sub/my dir");
    struct Case {
        std::vector<std::string> arguments;
        std::string directory;
    };
    const Case cases[] = {
        {{drive + "/my", "docs"}, drive + "/my docs"},
        {{"my dir"}, drive + "/sub/my dir"}, // quoted: one argument
        {{"my", "dir"}, drive + "/sub/my dir"},
    };
    for (const Case& c : cases) {
        std::string commandLine = commandLineOf(c.arguments);
        // The alias itself is not fixed by this test. It checks that the line has no blank, which
        // would split the path, and that the path leads back to the same host directory.
        EXPECT_EQ(commandLine.find(' '), std::string::npos) << commandLine; // its alias
        EXPECT_EQ(kernel::hostPathOfDosPath(commandLine), c.directory) << commandLine;
    }
}

} // namespace

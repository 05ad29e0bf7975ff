#include <platform/program.h>

#include "kernel/command_line.h"
#include "kernel/dos_path_bridge.h"
#include "kernel/error_mode.h"
#include "kernel/proc_instance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

LRESULT firstProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
LRESULT secondProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 2;
}

TEST(Version, IsWindowsThreeTenOnDosFive) {
    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
    EXPECT_EQ(HIBYTE(HIWORD(version)), 5);
    EXPECT_EQ(LOBYTE(HIWORD(version)), 0);
}

TEST(ErrorMode, SetReturnsTheModeBeforeAndTheDosLayerCanReadIt) {
    UINT original = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(kernel::currentErrorMode(), SEM_FAILCRITICALERRORS);
    EXPECT_EQ(SetErrorMode(original), SEM_FAILCRITICALERRORS);
    EXPECT_EQ(kernel::currentErrorMode(), original);
}

TEST(ProcInstances, StandForTheirProcedureUntilFreed) {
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
    FreeProcInstance(lasting);
    EXPECT_EQ(ProcInstanceTarget(lasting), firstProcedure);
    EXPECT_EQ(kernel::lastingProcInstance(nullptr), 0u);
}

std::string commandLineOf(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tralo");
    return kernel::programCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks) {
    EXPECT_EQ(commandLineOf({}), "");
    EXPECT_EQ(commandLineOf({"C:\\DOS"}), "C:\\DOS");
    EXPECT_EQ(commandLineOf({"C:\\MY", "DOCS"}), "C:\\MY DOCS");
    EXPECT_EQ(commandLineOf({"A:"}), "A:");
}

TEST(CommandLine, HostPathsBecomeDosPaths) {
    std::string here = std::filesystem::canonical(".").string();
    std::string parent = std::filesystem::canonical("..").string();
    EXPECT_EQ(commandLineOf({"."}), kernel::dosPathOfHostPath(here));
    EXPECT_EQ(commandLineOf({".."}), kernel::dosPathOfHostPath(parent));
    EXPECT_EQ(commandLineOf({"/usr/", "share"}), "C:\\USR\\ SHARE");
    EXPECT_EQ(commandLineOf({"/usr/./lib/../share/"}), "C:\\USR\\SHARE");
}

} // namespace

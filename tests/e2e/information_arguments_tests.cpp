// --help and --version, answered by the built program without starting it.
#include "common/temp_dir.h"
#include "e2e/child_process.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using testing_support::ProcessOptions;
using testing_support::runProcess;
using testing_support::TempDirectory;

struct InformationCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;
    bool exact; // else the answer begins with expected
};

void PrintTo(const InformationCase& information, std::ostream* out) {
    *out << information.name;
}

class InformationArgumentTest : public testing::TestWithParam<InformationCase> {};

// No display, and a settings directory that the program would make on its first start: an
// answer given without a window and without that directory never started the program.
TEST_P(InformationArgumentTest, AnswersOnStandardOutputWithoutStartingTheProgram) {
    TempDirectory home;
    const std::string windowsDirectory = home.path() + "/settings";
    ProcessOptions options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"TRALO_HEADLESS", std::nullopt},
                           {"TRALO_WINDIR", windowsDirectory}};
    std::vector<std::string> command = {TRALO_PROGRAM};
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());

    auto result = runProcess(command, options);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    if (GetParam().exact) {
        EXPECT_EQ(result.out, GetParam().expected);
    } else {
        EXPECT_TRUE(result.out.starts_with(GetParam().expected)) << result.out;
    }
    struct stat status {};
    EXPECT_NE(::stat(windowsDirectory.c_str(), &status), 0) << "the program was started";
}

INSTANTIATE_TEST_SUITE_P(
    FirstArgument, InformationArgumentTest,
    testing::Values(
        InformationCase{"Version", {"--version"}, "Tralo 1.1\n", true},
        InformationCase{"Help", {"--help"}, "Usage: tralo [DIRECTORY]\n", false},
        // The first argument decides; what follows is not a directory to open.
        InformationCase{
            "HelpBeforeADirectory", {"--help", "/tmp"}, "Usage: tralo [DIRECTORY]\n", false},
        InformationCase{"VersionBeforeHelp", {"--version", "--help"}, "Tralo 1.1\n", true}),
    [](const testing::TestParamInfo<InformationCase>& info) { return info.param.name; });

TEST(InformationArguments, AnAnswerThatCannotBeWrittenFails) {
    ProcessOptions options;
    options.outputPath = "/dev/full";
    auto result = runProcess({TRALO_PROGRAM, "--version"}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tralo: cannot write to standard output\n");
}

} // namespace

// The built program started where no display is: it says so and ends, rather than running
// on a display nobody sees.
#include "common/temp_dir.h"
#include "e2e/child_process.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ProcessOptions;
using testing_support::runProcess;
using testing_support::TempDirectory;

TEST(StartWithoutADisplay, EndsWithItsMessage) {
    TempDirectory home;
    ProcessOptions options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"TRALO_HEADLESS", std::nullopt},
                           {"TRALO_WINDIR", home.path()},
                           // What the display library keeps at a failed start is no concern here.
                           {"ASAN_OPTIONS", "detect_leaks=0"}};
    // A program that found a display of some other kind would run on: timeout ends it (124).
    auto result = runProcess({"timeout", "60", TRALO_PROGRAM}, options);

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("Tralo: cannot open the host window"), std::string::npos)
        << result.err;
}

} // namespace

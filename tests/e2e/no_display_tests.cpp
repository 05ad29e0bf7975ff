// The built program started where no display is: it says so and ends, rather than running
// on a display nobody sees, and its message is all it prints.
#include "common/temp_dir.h"
#include "e2e/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_support::ProcessOptions;
using testing_support::runProcess;
using testing_support::TempDirectory;

constexpr char advice[] = "Run it where a display is available, or set TRALO_HEADLESS=1.\n";

struct NoDisplay {
    const char* name;
    // XDG_RUNTIME_DIR: unset, or a directory where no compositor listens.
    bool runtimeDirectory;
    const char* reason; // the message's reason, when Tralo rather than the toolkit gives it
};

void PrintTo(const NoDisplay& place, std::ostream* out) {
    *out << place.name;
}

class StartWithoutADisplay : public testing::TestWithParam<NoDisplay> {};

TEST_P(StartWithoutADisplay, EndsWithItsMessageAlone) {
    TempDirectory home;
    TempDirectory runtime;
    const NoDisplay& place = GetParam();
    ProcessOptions options;
    options.environment = {
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"WAYLAND_SOCKET", std::nullopt},
        {"XDG_RUNTIME_DIR", place.runtimeDirectory ? std::optional(runtime.path()) : std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt},
        {"TRALO_HEADLESS", std::nullopt},
        {"TRALO_WINDIR", home.path()},
        // What the display library keeps at a failed start is no concern here.
        {"ASAN_OPTIONS", "detect_leaks=0"}};
    // A program that found a display of some other kind would run on: timeout ends it (124).
    auto result = runProcess({"timeout", "60", TRALO_PROGRAM}, options);

    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string opening = "Tralo: cannot open the host window (";
    if (place.reason != nullptr) {
        EXPECT_EQ(result.err, opening + place.reason + ").\n" + advice);
    } else {
        EXPECT_TRUE(result.err.starts_with(opening)) << result.err;
        EXPECT_TRUE(result.err.ends_with(").\n" + std::string(advice))) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, StartWithoutADisplay,
    testing::Values(
        // A console or a service: nothing names a display, and no desktop driver is tried.
        NoDisplay{"NothingNamesADisplay", false, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // A user session without a desktop: Wayland is tried where its socket would be.
        NoDisplay{"NoCompositorListens", true, nullptr}),
    [](const testing::TestParamInfo<NoDisplay>& info) { return info.param.name; });

} // namespace

/*
 * Checks that a changed WIN.INI is announced with WM_WININICHANGE once, to the top-level window
 * and not to its child, while the queue runs idle.
 */
#include "user/user_test_support.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class SettingsWatchTest : public WindowTest {};

void writeWinIni(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on.
    std::ofstream(std::string(std::getenv("TRALO_WINDIR")) + "/WIN.INI") << text;
}

TEST_F(SettingsWatchTest, AChangeOfWinIniOnDiskReachesTopLevelWindowsOnce) {
    HWND frame = makeWindow(WS_OVERLAPPEDWINDOW, {0, 0, 300, 200});
    HWND child = makeWindow(0, {10, 10, 50, 50}, frame);
    runUntilIdle();
    ASSERT_EQ(Recorder::count(frame, WM_WININICHANGE), 0);

    writeWinIni("[intl]\r\nsThousand=.\r\n");
    runUntilIdle();
    EXPECT_EQ(Recorder::count(frame, WM_WININICHANGE), 1);
    EXPECT_EQ(Recorder::count(child, WM_WININICHANGE), 0);

    runUntilIdle();
    EXPECT_EQ(Recorder::count(frame, WM_WININICHANGE), 1)
        << "an unchanged file is not announced again";
}

} // namespace

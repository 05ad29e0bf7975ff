// The built program on a directory of 100,000 entries, on a virtual X display: its window
// counts them all in its header, and End brings the last of them into view.
#include "e2e/desktop_fixture.h"
#include "e2e/screen_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using namespace testing_support;

constexpr int kEntries = 100000;
// A selected row's name is drawn white on black.
constexpr Rgb kWhite{255, 255, 255};

std::string entryName(int index) {
    char name[24];
    std::snprintf(name, sizeof name, "F%07d.TXT", index);
    return name;
}

class LargeDirectoryTest : public DesktopSessionTest {
  protected:
    // C:\BIG of empty files F0000000.TXT to F0099999.TXT.
    void fillBig() {
        const std::string folder = driveC() + "/big";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(directory, 0);
        for (int i = 0; i < kEntries; ++i) {
            const int file =
                ::openat(directory, entryName(i).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(file, 0) << i;
            ::close(file);
        }
        ::close(directory);
    }

    // Whether the window under the caption shows the text, standing on its own; the caption's
    // colour begins right of the system menu box, the header and the rows further left.
    static bool windowShows(const Screenshot& shot, Point caption, const std::string& text,
                            Rgb ink = kSelectionBlack) {
        return findText(shot, text, {caption.x - kNameIndent, caption.y},
                        {caption.x + kFrameWidth, caption.y + kFrameHeight}, ink)
            .has_value();
    }
};

TEST_F(LargeDirectoryTest, AWindowOnAHundredThousandEntriesCountsThemAndEndShowsTheLast) {
    fillBig();
    sortByName();
    start({"C:\\BIG"});
    // The parent-directory entry and the files, none of which holds a byte.
    const Point caption = waitForActiveWindow("listed", [](const Screenshot& shot, Point at) {
        return windowShows(shot, at, "100,001 Entries - 0 Bytes");
    });
    EXPECT_FALSE(windowShows(session().screenshot(), caption, entryName(kEntries - 1), kWhite));

    // End selects the last entry and brings it into view.
    session().key("End");
    EXPECT_TRUE(session().waitForScreen("after-end", [&](const Screenshot& shot) {
        return windowShows(shot, caption, entryName(kEntries - 1), kWhite) &&
               windowShows(shot, caption, "1 Selected");
    })) << "End never showed the last entry";
    exitProgram("y"); // End selected the last entry
}

} // namespace

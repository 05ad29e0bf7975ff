// The built program on a virtual X display with the host window, driven by mouse and keys
// through xdotool, its effects checked on the disk, in zqwin.ini and on the screen.
#include "common/temp_dir.h"
#include "e2e/x_session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Where things are in the frame at 96 dpi: the menu bar and the drive-bar row are 20 pixels
// high each, and the MDI client begins below the line under the drive bar.
const Point kViewMenu{70, 10};
constexpr int kClientTop = 41;
// Within a directory window, from the top-left of its active caption: the caption and the
// header line above the list, then 20-pixel rows with the name about 30 pixels in.
constexpr int kFirstRowMiddle = 51;
constexpr int kRowHeight = 20;
constexpr int kNameIndent = 30;

const std::string kDefaultSettings = "\r\n[Tralo]\r\nView=Name\r\nOnlyFileSizes=Yes\r\n"
                                     "ReverseSort=No\r\nSort=None\r\nDiskFreeSpace=No\r\n"
                                     "Move=Yes\r\nAutoDisp=No\r\nConfirmation=All\r\n"
                                     "ExitConfirm=Yes\r\n";

std::string contentsOf(const std::string& path) {
    return testing_support::detail::contentsOf(path);
}

// Two drives of temporary directories, C: and D:, and a Windows directory mapping them.
class DesktopSessionTest : public testing::Test {
  protected:
    DesktopSessionTest() {
        for (const std::string& folder : {driveC(), driveD(), windows()})
            ::mkdir(folder.c_str(), 0755);
        writeHostFile(windows() + "/SYSTEM.INI",
                      "[drives]\r\nC=" + driveC() + "\r\nD=" + driveD() + "\r\n");
    }

    std::string driveC() const { return root_.path() + "/c"; }
    std::string driveD() const { return root_.path() + "/d"; }
    // The program saves its settings only where a drive reaches, as C:\WINDOWS here.
    std::string windows() const { return driveC() + "/windows"; }
    std::string settings() const { return contentsOf(windows() + "/zqwin.ini"); }

    void start(std::vector<std::string> arguments = {}) {
        session_.emplace(driveC(), windows(), std::move(arguments));
    }
    XSession& session() { return *session_; }

    Point frame(int x, int y) const { return session_->frame(x, y); }

    // The top-left pixel of the active directory window's caption, below the drive bar.
    std::optional<Point> activeCaption(const Screenshot& shot) const {
        return shot.find(kActiveCaption, frame(0, kClientTop), frame(800, 600));
    }
    static Point row(Point caption, int index) {
        return {caption.x + kNameIndent, caption.y + kFirstRowMiddle + index * kRowHeight};
    }
    // Black pixels across a row: its icon, its name and the columns the view adds.
    static int inkInRow(const Screenshot& shot, Point caption, int index) {
        const Point middle = row(caption, index);
        return shot.count(kSelectionBlack, {middle.x - 5, middle.y - 6},
                          {middle.x + 300, middle.y + 6});
    }
    // Waits for a directory window whose list shows exactly `rows` rows.
    Point waitForWindowWithRows(const std::string& moment, int rows) {
        std::optional<Point> caption;
        const bool shown = session().waitForScreen(moment, [&](const Screenshot& shot) {
            caption = activeCaption(shot);
            return caption && (rows == 0 || inkInRow(shot, *caption, rows - 1) > 0) &&
                   inkInRow(shot, *caption, rows) == 0;
        });
        EXPECT_TRUE(shown) << "no directory window with " << rows << " rows";
        return caption.value_or(Point{});
    }
    void openMenu(Point title) {
        session().click(frame(title.x, title.y));
        EXPECT_TRUE(session().waitForScreen("menu-open", [&](const Screenshot& shot) {
            return shot.find(kActiveCaption, frame(0, 0), frame(800, 20)).has_value();
        }));
    }
    // Alt+F4 ends the program, which then writes its settings.
    void exitProgram() {
        session().key("alt+F4");
        EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    }

  private:
    TempDirectory root_;
    std::optional<XSession> session_;
};

TEST_F(DesktopSessionTest, OpensTheCommandLineDirectoryAndSavesTheDefaultsOnExit) {
    ::mkdir((driveC() + "/docs").c_str(), 0755);
    writeHostFile(driveC() + "/docs/a.txt", "hello\n");

    start({"C:\\DOCS"});
    waitForWindowWithRows("command-line-window", 2); // .. and A.TXT
    exitProgram();

    EXPECT_EQ(settings(), kDefaultSettings);
}

TEST_F(DesktopSessionTest, ViewChangesFromTheMenuAndAnAcceleratorAreSaved) {
    writeHostFile(driveC() + "/a.txt", "a");
    start({"C:\\"});
    const Point caption = waitForWindowWithRows("window", 2); // A.TXT and WINDOWS
    const int nameInk = inkInRow(session().screenshot(), caption, 0);

    openMenu(kViewMenu);
    session().key("s s");   // Sort By, then Size
    session().key("alt+d"); // the Date column
    // The date and time appear beside the name.
    EXPECT_TRUE(session().waitForScreen("date-column", [&](const Screenshot& shot) {
        return inkInRow(shot, caption, 0) > nameInk;
    }));
    exitProgram();

    std::string expected = kDefaultSettings;
    expected.replace(expected.find("View=Name"), 9, "View=Name,Date");
    expected.replace(expected.find("Sort=None"), 9, "Sort=Size");
    EXPECT_EQ(settings(), expected);
}

} // namespace

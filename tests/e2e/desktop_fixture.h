// The program on a virtual display with two drives of temporary directories, and what a
// user finds in its frame: menus, drive buttons, directory windows with their rows, message
// boxes and the trash icon.
#pragma once

#include "common/temp_dir.h"
#include "e2e/x_session.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

// Where things are in the frame at 96 dpi: the menu bar and the drive-bar row are 20 pixels
// high each, and the MDI client begins below the line under the drive bar.
const Point kFileMenu{20, 10};
const Point kViewMenu{70, 10};
const Point kWindowsMenu{215, 10};
constexpr int kDriveBarTop = 21;
constexpr int kDriveBarBottom = 39;
constexpr int kClientTop = 41;
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
// Icons stand in the bottom row of the MDI client, the trash's at the left.
constexpr int kIconRowHeight = 80;
constexpr int kIconRowWidth = 120;
// Within a directory window, from the top-left of its active caption: the caption, the
// header strip, its line, then 20-pixel rows with the name about 30 pixels in.
constexpr int kHeaderMiddle = 29;
constexpr int kFirstRowMiddle = 51;
constexpr int kRowHeight = 20;
constexpr int kNameIndent = 30;
constexpr int kCaptionRun = 40;
// A drive picture is twice as wide as a row is high; the letter beside it is far narrower.
constexpr int kDrivePictureWidth = 2 * kRowHeight;

inline const std::string kDefaultSettings = "\r\n[Tralo]\r\nView=Name\r\nOnlyFileSizes=Yes\r\n"
                                            "ReverseSort=No\r\nSort=None\r\nDiskFreeSpace=No\r\n"
                                            "Move=Yes\r\nAutoDisp=No\r\nConfirmation=All\r\n"
                                            "ExitConfirm=Yes\r\n";

// The contents of the file in `folder` whose name is `name` in any case (the program writes
// the names it creates as DOS names); nullopt when there is none.
inline std::optional<std::string> fileIn(const std::string& folder, const std::string& name) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(directory)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = detail::contentsOf(folder + "/" + entry->d_name);
            break;
        }
    }
    ::closedir(directory);
    return found;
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
    // The settings directory, inside drive C: as C:\WINDOWS.
    std::string windows() const { return driveC() + "/windows"; }
    std::string settings() const { return detail::contentsOf(windows() + "/zqwin.ini"); }

    void start(std::vector<std::string> arguments = {}) {
        session_.emplace(driveC(), windows(), std::move(arguments));
    }
    XSession& session() { return *session_; }

    Point frame(int x, int y) const { return session_->frame(x, y); }
    Point frame(Point at) const { return frame(at.x, at.y); }

    // Sorted by name, a listing comes in a known order: "..", then the names A to Z.
    void sortByName() { writeHostFile(windows() + "/zqwin.ini", "[Tralo]\r\nSort=Name\r\n"); }

    // The top-left pixel of the active directory window's caption, below the drive bar.
    // A caption is far wider than the strokes of the caption's colour in the file pictures.
    std::optional<Point> activeCaption(const Screenshot& shot) const {
        return shot.findRun(kActiveCaption, kCaptionRun, frame(0, kClientTop),
                            frame(kFrameWidth, kFrameHeight));
    }
    static Point row(Point caption, int index) {
        return {caption.x + kNameIndent, caption.y + kFirstRowMiddle + index * kRowHeight};
    }
    // The strip above the list: where a drop goes to the window's directory.
    static Point header(Point caption) {
        return {caption.x + kNameIndent, caption.y + kHeaderMiddle};
    }
    // Black pixels across a row: its icon, its name and the columns the view adds.
    static int inkInRow(const Screenshot& shot, Point caption, int index) {
        const Point middle = row(caption, index);
        return shot.count(kSelectionBlack, {middle.x - 5, middle.y - 6},
                          {middle.x + 300, middle.y + 6});
    }
    static bool showsRows(const Screenshot& shot, Point caption, int rows) {
        return (rows == 0 || inkInRow(shot, caption, rows - 1) > 0) &&
               inkInRow(shot, caption, rows) == 0;
    }
    // A selected row is drawn inverted: black around its white name.
    static bool isSelected(const Screenshot& shot, Point caption, int index) {
        const Point middle = row(caption, index);
        const Point from{middle.x - 20, middle.y - 8};
        const Point to{middle.x + 60, middle.y + 8};
        return shot.count(kSelectionBlack, from, to) * 2 > (to.x - from.x) * (to.y - from.y);
    }

    // Waits for an active directory window that `wanted` accepts; answers its caption.
    Point waitForActiveWindow(const std::string& moment,
                              const std::function<bool(const Screenshot&, Point)>& wanted) {
        std::optional<Point> caption;
        const bool shown = session().waitForScreen(moment, [&](const Screenshot& shot) {
            caption = activeCaption(shot);
            return caption && wanted(shot, *caption);
        });
        EXPECT_TRUE(shown) << "the awaited directory window never showed (" << moment << ")";
        return caption.value_or(Point{});
    }
    // Waits for a directory window whose list shows exactly `rows` rows.
    Point waitForWindowWithRows(const std::string& moment, int rows) {
        return waitForActiveWindow(moment, [&](const Screenshot& shot, Point caption) {
            return showsRows(shot, caption, rows);
        });
    }
    void waitForRows(const std::string& moment, Point caption, int rows) {
        EXPECT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return showsRows(shot, caption, rows); }))
            << "the window at " << caption.x << "," << caption.y << " never showed " << rows
            << " rows";
    }
    // A click selects a row; a row selected already is left alone, as a click on it would
    // take the selection from the rows selected with it.
    void selectRow(const std::string& moment, Point caption, int index) {
        if (!isSelected(session().screenshot(), caption, index))
            session().click(row(caption, index));
        EXPECT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return isSelected(shot, caption, index); }))
            << "row " << index << " never showed selected";
    }
    void dragRow(const std::string& moment, Point caption, int index, Point to) {
        selectRow(moment, caption, index);
        session().drag(row(caption, index), to);
    }

    void openMenu(Point title) {
        session().click(frame(title));
        EXPECT_TRUE(session().waitForScreen("menu-open", [&](const Screenshot& shot) {
            return shot.find(kActiveCaption, frame(0, 0), frame(kFrameWidth, 20)).has_value();
        }));
    }

    // The middle of the drive button at `index` in the bar (0 the first drive): the bar's
    // runs of inked columns as wide as a picture are the buttons' pictures.
    std::optional<Point> driveButton(const Screenshot& shot, int index) const {
        int runStart = -1;
        int found = 0;
        for (int x = 0; x <= kFrameWidth; ++x) {
            const bool inked =
                x < kFrameWidth && shot.count(kSelectionBlack, frame(x, kDriveBarTop),
                                              frame(x + 1, kDriveBarBottom)) > 0;
            if (inked && runStart < 0) runStart = x;
            if (inked || runStart < 0) continue;
            if (x - runStart >= kDrivePictureWidth * 3 / 4 && found++ == index)
                return frame((runStart + x) / 2, (kDriveBarTop + kDriveBarBottom) / 2);
            runStart = -1;
        }
        return std::nullopt;
    }
    // Clicks the drive's button and waits for the new window, which shows `rows` rows and
    // stands apart from the window at `other`.
    Point openDriveWindow(int driveIndex, Point other, int rows) {
        const auto button = driveButton(session().screenshot(), driveIndex);
        EXPECT_TRUE(button.has_value()) << "no drive button " << driveIndex;
        session().click(button.value_or(Point{}));
        return waitForActiveWindow("drive-window", [&](const Screenshot& shot, Point caption) {
            return (caption.x != other.x || caption.y != other.y) && showsRows(shot, caption, rows);
        });
    }

    struct SideBySide {
        Point docs;  // C:\DOCS at the right, active
        Point drive; // D:\ at the left
    };
    // C:\DOCS from the command line and D:\ from its drive button, tiled side by side.
    SideBySide openDocsBesideDriveD(int docsRows, int driveRows) {
        start({"C:\\DOCS"});
        const Point docs = waitForWindowWithRows("docs-window", docsRows);
        const Point cascaded = openDriveWindow(1, docs, driveRows);
        openMenu(kWindowsMenu);
        session().key("t");
        // The active window leads the tiling: D:\ moves up to the top of the client.
        const Point drive = waitForActiveWindow(
            "tiled", [&](const Screenshot&, Point caption) { return caption.y < cascaded.y; });
        // The window list holds the windows as they were made: the trash, C:\DOCS, D:\.
        openMenu(kWindowsMenu);
        session().key("2");
        const Point right = waitForActiveWindow(
            "docs-active", [&](const Screenshot&, Point caption) { return caption.x > drive.x; });
        return {right, drive};
    }

    // Message boxes stand centred over the frame, where these scenes leave no window.
    bool messageBoxShown(const Screenshot& shot) const {
        return shot
            .find(kActiveCaption, frame(kFrameWidth / 2, kClientTop),
                  frame(kFrameWidth / 2 + 1, kFrameHeight))
            .has_value();
    }
    // Waits for a message box and answers it with keys.
    void answerMessageBox(const std::string& moment, const std::string& keys) {
        ASSERT_TRUE(session().waitForScreen(
            moment, [&](const Screenshot& shot) { return messageBoxShown(shot); }))
            << "no message box for " << moment;
        session().key(keys);
        EXPECT_TRUE(session().waitForScreen(
            moment + "-answered", [&](const Screenshot& shot) { return !messageBoxShown(shot); }));
    }

    // The trash icon and its title, at the left of the icon row.
    Point iconRowFrom() const { return frame(0, kFrameHeight - kIconRowHeight); }
    Point iconRowTo() const { return frame(kIconRowWidth, kFrameHeight); }
    int trashInk(const Screenshot& shot) const {
        return shot.count(kSelectionBlack, iconRowFrom(), iconRowTo());
    }

    // Alt+F4 ends the program, which then writes its settings. While a window has a
    // selection, the program asks first; `answer` is typed to the question.
    void exitProgram(const std::string& answer = "") {
        session().key("alt+F4");
        if (!answer.empty()) answerMessageBox("exit-question", answer);
        EXPECT_EQ(session().waitForExit(), std::optional<int>(0));
    }

    bool eventually(const std::function<bool()>& ready) {
        return pollUntil(ready, XSession::kPatience);
    }

  private:
    TempDirectory root_;
    std::optional<XSession> session_;
};

} // namespace testing_support

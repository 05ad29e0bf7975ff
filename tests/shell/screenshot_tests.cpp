// Screenshots of Tralo as a user sees it, written as PNG files for a person to look at:
//
//   TRALO_SCREENSHOT_DIR=shots build/tests/shell_tests --gtest_filter='Screenshots*'
//
// (without the variable they go to the test's temporary directory). Each is checked at a few
// telling pixels as well.
#include "base/entry_table.h"
#include "dirwin/directory_window.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/trash_drop.h"
#include "shell/program_fixture.h"
#include "trash/free_space_window.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/mdi.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using program_testing::ProgramTest;

// Both tests draw a program that SetUp has already started, so they begin with a frame, four
// drives and the trash as an icon, and only open windows, act on them and save pictures.
class Screenshots : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // C: comes from the base fixture, so these three bring the drives to the four that the
        // first test asserts. Drives, tree and settings all have to be in place before start(),
        // because the program is started only once here.
        mapDrive('A', scratch() + "/floppy", DRIVE_REMOVABLE);
        mapDrive('D');
        mapDrive('N', DRIVE_REMOTE);
        makeTree();
        // Date and size columns are switched on so that the dates and sizes fixed in makeTree
        // show. Sorting by name keeps the rows that are selected by index the same on every run.
        writeSettings("[Tralo]\r\nView=Name,Date,Size\r\nSort=Name\r\nOnlyFileSizes=No\r\n");
        ASSERT_TRUE(start());
    }

    // Files with fixed dates and sizes, so that the columns read the same every time.
    void makeTree() const {
        const std::string letters = driveC + "/LETTERS";
        dos_testing::makeHostDirectory(letters);
        dos_testing::makeHostDirectory(letters + "/OLD");
        dos_testing::makeHostDirectory(driveC + "/TOOLS");
        struct File {
            std::string path;
            std::size_t size;
            // The day of the month in March 1993; the year, the month and the time 14:07 are the
            // same for all the files.
            int day;
        };
        const std::vector<File> files = {
            {letters + "/ANN.TXT", 1234, 3},         {letters + "/BANK.DOC", 20480, 11},
            {letters + "/OLD/1992.TXT", 777, 1},     {letters + "/TAXES.XLS", 65536, 20},
            {driveC + "/TOOLS/UNZIP.EXE", 98304, 5}, {driveC + "/TOOLS/README.TXT", 2048, 6},
            {driveC + "/TOOLS/SETUP.COM", 4096, 7},
        };
        for (const File& file : files) {
            dos_testing::writeHostFile(file.path, std::string(file.size, 'x'));
            // tm_year counts from 1900 and tm_mon from 0, so 93 and 2 with day 3 give 3 March
            // 1993. mktime reads the fields as local time.
            std::tm when{};
            when.tm_year = 93;
            when.tm_mon = 2;
            when.tm_mday = file.day;
            when.tm_hour = 14;
            when.tm_min = 7;
            // Access and modification time are set together, and only after the contents are
            // written, since writing would move the modification time to now.
            const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, file.path.c_str(), times, 0), 0) << file.path;
        }
    }

    // Waiting messages run first, so that pending paints are in the picture.
    static void save(const std::string& name) {
        runUntilIdle();
        const char* directory = std::getenv("TRALO_SCREENSHOT_DIR");
        // TempDir() already ends in a separator, so only the directory from the variable gets a
        // slash: "shots" gives "shots/tralo-frame.png".
        const std::string path =
            (directory != nullptr ? std::string(directory) + "/" : ::testing::TempDir()) + name;
        EXPECT_TRUE(display::writeScreenPng(path.c_str())) << path;
    }

    static HWND listOf(HWND window) { return GetWindowWord(window, GWW_LIST_BOX); }
};

// One continuous session: each picture builds on the windows, selection and trash left by the
// steps before it, so the order matters.
TEST_F(Screenshots, TheWindowsOfTralo) {
    save("tralo-frame.png");
    ASSERT_EQ(driveCount, 4);
    HDC frame = GetDC(hwndFrame);
    EXPECT_EQ(GetPixel(frame, 300, driveRows * lineHeight), RGB(0, 0, 0)) << "the separator";
    ReleaseDC(hwndFrame, frame);
    // Taken while nothing has been dropped yet, to compare with the same window after the drop.
    const std::vector<COLORREF> emptyTrash = windowPixels(hwndTrash);

    openDirWindow("C:\\LETTERS");
    openDirWindow("C:\\TOOLS");
    SendMessage(hwndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    const std::vector<HWND> open = documents();
    ASSERT_EQ(open.size(), 3u);
    // documents() runs front to back and TOOLS was opened last, so LETTERS is second; the third is
    // the trash.
    const HWND letters = open[1];
    SendMessage(listOf(letters), LB_SETSEL, TRUE, 2);
    SendMessage(listOf(letters), LB_SETSEL, TRUE, 3);
    // LB_SETSEL sends no notification to the parent, so the one a user's click would cause is sent
    // by hand.
    SendMessage(letters, WM_COMMAND, LIST_BOX_ID, MAKELONG(listOf(letters), LBN_SELCHANGE));
    save("tralo-directories.png");

    ASSERT_EQ(dropSelectionOnTrash(listOf(letters), hwndTrash), 0);
    // Both sides of the drop are refreshed before the picture: the trash that gained entries and
    // the window they came from.
    refreshList(hwndTrash, nullptr);
    refreshList(letters, nullptr);
    save("tralo-trash-full.png");
    EXPECT_NE(windowPixels(hwndTrash), emptyTrash) << "the full basket";

    doubleClickMouse(windowCenter(hwndTrash).x, windowCenter(hwndTrash).y);
    runUntilIdle();
    EXPECT_FALSE(IsIconic(hwndTrash));
    save("tralo-trash-open.png");

    const HWND freeSpace = createFreeSpaceWindow();
    refreshList(freeSpace, nullptr);
    save("tralo-free-space.png");
    EXPECT_TRUE(IsWindowVisible(freeSpace));
    // No test step clears the list, so this covers every box since the start.
    EXPECT_TRUE(shownBoxes.empty());
}

// A directory deep enough that its window's title is longer than its caption, and the trash
// opened on an entry of it and dragged as wide as it goes: its whole path and its header.
TEST_F(Screenshots, ALongCaptionAndTheWideTrash) {
    std::string deep = driveC + "/LETTERS/OLD";
    // Each pass makes one more level below LETTERS/OLD, which makeTree has already created, ending
    // at LETTERS/OLD/ARCHIVE/RECEIPTS.
    for (const char* part : {"ARCHIVE", "RECEIPTS"}) {
        deep += std::string("/") + part;
        dos_testing::makeHostDirectory(deep);
    }
    dos_testing::writeHostFile(deep + "/JANUARY.TXT", std::string(4321, 'x'));
    openDirWindow("C:\\LETTERS\\OLD\\ARCHIVE\\RECEIPTS");
    const HWND receipts = documents().front();
    MoveWindow(receipts, 10, 10, 260, 200, TRUE);
    const HWND list = listOf(receipts);
    // Rows count from 0, so the last of n rows is n - 1; the file is taken from the end, whatever
    // rows stand before it.
    const int file = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)) - 1;
    SendMessage(list, LB_SETSEL, TRUE, file);
    SendMessage(receipts, WM_COMMAND, LIST_BOX_ID, MAKELONG(list, LBN_SELCHANGE));
    save("tralo-long-caption.png");

    ASSERT_EQ(dropSelectionOnTrash(list, hwndTrash), 0);
    refreshList(receipts, nullptr);
    doubleClickMouse(windowCenter(hwndTrash).x, windowCenter(hwndTrash).y);
    runUntilIdle();
    ASSERT_FALSE(IsIconic(hwndTrash));
    RECT trash;
    GetWindowRect(hwndTrash, &trash);
    // Halfway down the side, the press lands on the right border and clear of the corners, so the
    // drag changes the width alone.
    const int y = (trash.top + trash.bottom) / 2;
    // The right edge of a RECT lies just outside the window, so right - 1 is its last column of
    // pixels.
    moveMouse(trash.right - 1, y);
    pressMouse(trash.right - 1, y);
    moveMouse(trash.right + 600, y);
    releaseMouse(trash.right + 600, y);
    SendMessage(listOf(hwndTrash), LB_SETSEL, TRUE, 0);
    SendMessage(hwndTrash, WM_COMMAND, LIST_BOX_ID, MAKELONG(listOf(hwndTrash), LBN_SELCHANGE));
    refreshList(createFreeSpaceWindow(), nullptr);
    save("tralo-trash-wide.png");

    RECT widened;
    GetWindowRect(hwndTrash, &widened);
    EXPECT_GT(widened.right - widened.left, trash.right - trash.left);
    // The pointer went 600 pixels past the old edge; a right edge short of that shows that the
    // window limited its own width.
    EXPECT_LT(widened.right, trash.right + 600) << "as wide as it needs, no wider";
    EXPECT_TRUE(shownBoxes.empty());
}

} // namespace

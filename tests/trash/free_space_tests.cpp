// The Disk Free Space window: its lines, its refreshes by drive, its place and size, and how
// it opens, closes and fails.
#include "trash/free_space_window.h"

#include "base/command_ids.h"
#include "dirwin/directory_window.h"
#include "dirwin/list_refresh.h"
#include "shell/drive_bar.h"
#include "shell/program_fixture.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/memory_faults.h>
#include <platform/menu.h>

#include <string>
#include <vector>

namespace {

using program_testing::ProgramTest;

// One record of the window's table, copied into plain values so that it can be compared and
// outlives the table's lock.
struct Line {
    char letter;
    bool missing;
    std::uint64_t freeBytes;
    // Memberwise, so a whole record, or a whole vector of them, is checked with one EXPECT_EQ.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line. A
// failure then prints "D missing 0" instead of raw bytes.
void PrintTo(const Line& line, std::ostream* out) {
    *out << line.letter << (line.missing ? " missing " : " ") << line.freeBytes;
}

// Free space is a product of clusters, sectors and bytes per sector, which does not come to 7 with
// ordinary sector sizes such as 512. A record still holding it was therefore not queried.
constexpr std::uint64_t MARK = 7;

// Free space on a live disk moves while the test runs.
bool nearlyEqual(std::uint64_t a, std::uint64_t b) {
    // 64 << 20 is 67,108,864 bytes, or 64 MiB.
    constexpr std::uint64_t slack = 64 << 20;
    // The slack is added to each side in turn because a difference of unsigned values would wrap
    // when the smaller comes first. 100 MiB and 150 MiB pass (164 >= 150 and 214 >= 100); 100 and
    // 170 do not (164 < 170).
    return a + slack >= b && b + slack >= a;
}

class FreeSpaceTest : public ProgramTest {
  protected:
    // The drive must be mapped before start(), which lays out the drive bar the window takes its
    // drives from. A test that maps drives later has to lay the bar out again.
    void SetUp() override {
        ProgramTest::SetUp();
        // D: is a removable drive with no disk in it.
        driveD = scratch() + "/floppy";
        mapDrive('D', driveD, DRIVE_REMOVABLE);
        ASSERT_TRUE(start());
    }

    // Creation alone is not enough for the tests: the refresh without a path fills the records of
    // all drives, and running until idle lets the window paint them. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    HWND open() {
        const HWND window = createFreeSpaceWindow();
        EXPECT_EQ(refreshList(window, nullptr), 1);
        runUntilIdle();
        return window;
    }

    // Asks the drive directly, as the reference for what the window recorded. DOS counts drives
    // from 1 here, so 'C' gives 3.
    static std::uint64_t freeBytesOf(char letter) {
        DosDiskSpace space{};
        EXPECT_TRUE(DosGetDiskFreeSpace(static_cast<UINT>(letter - 'A' + 1), &space));
        return space.availableClusters * space.sectorsPerCluster * space.bytesPerSector;
    }

    // The table's records up to its end record.
    static std::vector<Line> lines() {
        // The window keeps its table's handle in a window word, so this reads what hwndFree holds
        // now. A table that cannot be locked gives no lines, and the bound on the loop holds even
        // if no end record is met.
        const HLOCAL table = GetWindowWord(hwndFree, GWW_FREE_SPACE_TABLE);
        const auto* records = static_cast<const FreeSpaceRecord*>(LocalLock(table));
        std::vector<Line> found;
        for (int i = 0; records != nullptr && i < FREE_SPACE_RECORDS; ++i) {
            if (records[i].driveLetter == ' ') break;
            // A missing drive's byte count is replaced by 0, so comparisons do not depend on what
            // its record holds there.
            found.push_back({records[i].driveLetter, records[i].missing != 0,
                             records[i].missing != 0 ? 0 : records[i].freeBytes});
        }
        LocalUnlock(table);
        return found;
    }

    // Puts a mark into every record's bytes, so that a refresh shows which it queried.
    static void markEveryRecord() {
        // Needs an open window whose table ends in a blank letter, since that alone stops the
        // loop.
        const HLOCAL table = GetWindowWord(hwndFree, GWW_FREE_SPACE_TABLE);
        auto* records = static_cast<FreeSpaceRecord*>(LocalLock(table));
        for (int i = 0; records[i].driveLetter != ' '; ++i) {
            // A record left missing would be read by lines() as 0 bytes, which differs from MARK
            // and would look like a query.
            records[i].missing = 0;
            records[i].freeBytes = MARK;
        }
        LocalUnlock(table);
    }

    static UINT menuCheck() {
        // The mask drops the item's other state bits, leaving MF_CHECKED or 0.
        return GetMenuState(GetMenu(hwndFrame), CMD_DISK_FREE_SPACE, MF_BYCOMMAND) & MF_CHECKED;
    }

    // The screen pixels of line `index` against the same text drawn by hand on white.
    static bool lineShows(int index, const std::string& text) {
        // The comparison covers the full client width and line height, so leftovers of an earlier,
        // longer text fail it too. An empty text asks for a line that is white throughout.
        RECT client;
        GetClientRect(hwndFree, &client);
        HDC screen = GetDC(hwndFree);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would
        // give one without colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, lineHeight);
        SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, client.right, lineHeight, WHITENESS);
        TextOut(memory, 4, 0, text.c_str(), static_cast<int>(text.size()));
        bool same = true;
        for (int y = 0; y < lineHeight && same; ++y) {
            for (int x = 0; x < client.right && same; ++x)
                same = GetPixel(screen, x, index * lineHeight + y) == GetPixel(memory, x, y);
        }
        // The DC goes first: a bitmap cannot be deleted while it is selected into one.
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(hwndFree, screen);
        return same;
    }

    // The host directory behind D:. It does not exist until a test creates it, which is how a disk
    // is put in.
    std::string driveD;
};

TEST_F(FreeSpaceTest, ShowsEveryDriveOfTheBarOrDiskMissing) {
    ASSERT_NE(open(), 0);
    std::vector<Line> found = lines();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].letter, 'C');
    EXPECT_FALSE(found[0].missing);
    EXPECT_TRUE(nearlyEqual(found[0].freeBytes, freeBytesOf('C')));
    EXPECT_EQ(found[1], (Line{'D', true, 0}));
    // The expected text is built from the recorded number, not a new query, so it must match
    // exactly even if the disk's free space has moved.
    EXPECT_TRUE(lineShows(0, std::string("C: ") + formatNumber(found[0].freeBytes)));
    EXPECT_TRUE(lineShows(1, "D: Disk missing"));
    EXPECT_TRUE(lineShows(2, "")) << "one empty line below the last";

    // A disk is put in, and the drive counted again.
    dos_testing::makeHostDirectory(driveD);
    EXPECT_EQ(refreshList(hwndFree, "D:\\"), 1);
    runUntilIdle();
    found = lines();
    EXPECT_FALSE(found[1].missing);
    EXPECT_TRUE(nearlyEqual(found[1].freeBytes, freeBytesOf('D')));
    EXPECT_TRUE(lineShows(1, std::string("D: ") + formatNumber(found[1].freeBytes)));
}

TEST_F(FreeSpaceTest, ARefreshWithAPathCountsOnlyThatDrive) {
    // With a disk in D:, a query replaces the mark by a real count.
    dos_testing::makeHostDirectory(driveD);
    ASSERT_NE(open(), 0);
    struct Case {
        LPCSTR path;
        bool countsC;
        bool countsD;
    };
    // The drive letter is matched by case: "c:" counts neither drive, yet the refresh still
    // answers 1.
    for (const Case& c : {Case{"C:\\WINDOWS", true, false}, Case{"D:", false, true},
                          Case{"c:\\WINDOWS", false, false}}) {
        markEveryRecord();
        EXPECT_EQ(refreshFreeSpace(hwndFree, c.path), 1) << c.path;
        const std::vector<Line> found = lines();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].freeBytes != MARK, c.countsC) << c.path;
        EXPECT_EQ(found[1].freeBytes != MARK, c.countsD) << c.path;
    }
}

TEST_F(FreeSpaceTest, SitsTopRightSizedForItsLines) {
    ASSERT_NE(open(), 0);
    RECT client;
    GetClientRect(hwndFree, &client);
    EXPECT_EQ(client.right, 20 * charWidth + bitmapWidth);
    // Two drives give three lines, the last one empty.
    EXPECT_EQ(client.bottom, (driveCount + 1) * lineHeight);

    RECT window;
    RECT area;
    GetWindowRect(hwndFree, &window);
    GetWindowRect(hwndMDIClient, &area);
    EXPECT_EQ(window.right, area.right);
    EXPECT_EQ(window.top, area.top);

    const HMENU systemMenu = GetSystemMenu(hwndFree, FALSE);
    // GetMenuState answers -1 for an item the menu does not have, so Size and Maximize must be
    // absent and Close present.
    EXPECT_EQ(GetMenuState(systemMenu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// Its system menu has neither Size nor Maximize, and neither have its frame and caption: no
// point of its frame sizes it, and it shows no maximize box.
TEST_F(FreeSpaceTest, ItsFrameAndBoxesAgreeWithItsMenu) {
    ASSERT_NE(open(), 0);
    RECT before;
    GetWindowRect(hwndFree, &before);
    // Its caption shows one box at its right end, the minimize box, and caption beside it.
    POINT clientCorner{0, 0};
    ClientToScreen(hwndFree, &clientCorner);
    RECT client;
    GetClientRect(hwndFree, &client);
    HDC frame = GetWindowDC(hwndFree);
    // In window coordinates: the client's right end, less one box width and 2 pixels more. A
    // second box would cover this point, and the caption colour would not be found there.
    const int besideOneBox =
        clientCorner.x - before.left + client.right - GetSystemMetrics(SM_CXSIZE) - 2;
    const int captionMiddle = clientCorner.y - before.top - GetSystemMetrics(SM_CYCAPTION) / 2;
    EXPECT_EQ(GetPixel(frame, besideOneBox, captionMiddle), GetSysColor(COLOR_ACTIVECAPTION));
    ReleaseDC(hwndFree, frame);

    for (int y = before.top; y < before.bottom; ++y) {
        for (int x = before.left; x < before.right; ++x) {
            // WM_NCHITTEST takes screen coordinates, hence the loops over the window's rectangle.
            // The codes from HTLEFT to HTBOTTOMRIGHT are contiguous and cover the four edges and
            // four corners.
            const auto hit =
                static_cast<int>(SendMessage(hwndFree, WM_NCHITTEST, 0, MAKELONG(x, y)));
            ASSERT_FALSE(hit == HTMAXBUTTON || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT))
                << hit << " at " << x - before.left << "," << y - before.top;
        }
    }

    // The user drags its left edge and double-clicks its caption, to no effect.
    const int middle = (before.top + before.bottom) / 2;
    pressMouse(before.left, middle);
    moveMouse(before.left - 50, middle);
    moveMouse(before.left - 100, middle);
    releaseMouse(before.left - 100, middle);
    runUntilIdle();
    const int caption = before.top + GetSystemMetrics(SM_CYCAPTION) / 2;
    doubleClickMouse((before.left + before.right) / 2, caption);
    runUntilIdle();
    RECT after;
    GetWindowRect(hwndFree, &after);
    EXPECT_TRUE(EqualRect(&after, &before));
    EXPECT_FALSE(IsZoomed(hwndFree));
}

// Opened while a directory window is maximized, it does not take the maximized place over.
TEST_F(FreeSpaceTest, ItIsNeverMaximizedInAnotherWindowsPlace) {
    openDirWindow("C:\\");
    // Kept before open(), which makes the new window the active one.
    const HWND directory = hwndActive;
    ASSERT_NE(directory, 0);
    SendMessage(directory, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(directory));
    ASSERT_NE(open(), 0);
    EXPECT_EQ(hwndActive, hwndFree);
    EXPECT_FALSE(IsZoomed(hwndFree));
    EXPECT_FALSE(IsZoomed(directory)) << "restored, not left maximized behind it";
}

TEST_F(FreeSpaceTest, OpenAndClosedFollowTheSettingAndTheMenu) {
    const HWND window = open();
    EXPECT_EQ(hwndFree, window);
    EXPECT_EQ(appSettings.diskFreeShown, 1);
    EXPECT_EQ(menuCheck(), MF_CHECKED);
    EXPECT_EQ(hwndActive, window) << "it stands for the active list";
    EXPECT_EQ(hwndActiveList, window);

    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(hwndFree, 0);
    EXPECT_EQ(appSettings.diskFreeShown, 0);
    EXPECT_EQ(menuCheck(), 0u);

    // A second opening must build its table anew after the first was closed.
    ASSERT_NE(open(), 0);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(FreeSpaceTest, AllDriveLettersFit) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter != 'C' && letter != 'D') mapDrive(letter);
    }
    // The bar still has the two drives found at the start; destroying it and laying it out again
    // counts all 26.
    destroyDriveBar();
    layoutDriveBar(hwndFrame);
    ASSERT_EQ(driveCount, 26);
    ASSERT_NE(open(), 0);
    const std::vector<Line> found = lines();
    ASSERT_EQ(found.size(), 26u);
    EXPECT_EQ(found.front().letter, 'A');
    EXPECT_EQ(found.back().letter, 'Z');
}

// The drive bar may gain a drive before the next full refresh; the lines stop at the table's
// end.
TEST_F(FreeSpaceTest, PaintsNoMoreLinesThanTheTableHolds) {
    ASSERT_NE(open(), 0);
    mapDrive('E');
    destroyDriveBar();
    layoutDriveBar(hwndFrame);
    ASSERT_EQ(driveCount, 3);
    // Repaints without a refresh, so three drives in the bar meet a table of only two records.
    InvalidateRect(hwndFree, nullptr, TRUE);
    runUntilIdle();
    EXPECT_TRUE(lineShows(1, "D: Disk missing"));
    EXPECT_TRUE(lineShows(2, ""));
}

TEST_F(FreeSpaceTest, NoMemoryForTheTable) {
    // Armed after the program has started, so the allocation that fails is the first one made
    // while the window is created.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    const HWND window = createFreeSpaceWindow();
    ASSERT_NE(window, 0);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    EXPECT_EQ(appSettings.diskFreeShown, 0);
    EXPECT_EQ(menuCheck(), 0u);

    // The window stays, empty and quiet.
    EXPECT_EQ(refreshList(window, nullptr), 0);
    // Neither the refresh nor this repaint may report the lack of memory again: the count of boxes
    // stays at 1.
    InvalidateRect(window, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(shownBoxes.size(), 1u);
    EXPECT_TRUE(lineShows(0, ""));
}

TEST_F(FreeSpaceTest, ATableThatCannotBeLocked) {
    ASSERT_NE(open(), 0);
    const std::vector<Line> before = lines();

    // Armed only after lines() has run, because that locks the table too and would use up the
    // fault.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    EXPECT_EQ(refreshFreeSpace(hwndFree, nullptr), 0);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].name, "Unable to lock memory");
    EXPECT_EQ(shownBoxes[0].caption, "Error");
    EXPECT_EQ(lines(), before);

    // This only marks the window for painting. The paint, and the lock that fails, come in
    // runUntilIdle(), and this box has the program's caption where the refresh used "Error".
    InvalidateRect(hwndFree, nullptr, TRUE);
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    runUntilIdle();
    ASSERT_EQ(shownBoxes.size(), 2u);
    EXPECT_EQ(shownBoxes[1].name, "Unable to lock memory");
    EXPECT_EQ(shownBoxes[1].caption, "Tralo");
}

} // namespace

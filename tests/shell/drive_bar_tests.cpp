// The drive bar: its buttons for sets of drives and widths, the rule by which a resize
// rebuilds it, and the drawing of a button.
#include "shell/drive_bar.h"

#include "shell/program_fixture.h"

#include <platform/dos_drives.h>
#include <platform/gdi.h>

#include <string>
#include <vector>

namespace {

using program_testing::PROGRAM_INSTANCE;
using program_testing::ProgramTest;

struct Drive {
    char letter;
    UINT kind;
};

// A button's identifier and its top left corner in client coordinates of the strip it was laid out
// in, so a whole layout can be compared as one vector.
struct Placed {
    int id;
    int x;
    int y;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed layout as "1102 at 40,0"
// in place of raw bytes.
void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.id << " at " << p.x << "," << p.y;
}

// Both sizes are copied after start(), because the program measures its font while starting and
// they are 0 before that.
class DriveBarTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start());
        buttonWidth = driveButtonWidth;
        rowHeight = lineHeight;
    }

    // Replaces the whole drive map. The tests follow it with a layout or a resize that forces a
    // rebuild, which is when the bar reads the drives.
    void useDrives(const std::vector<Drive>& drives) {
        DosClearDrives();
        for (const Drive& drive : drives)
            mapDrive(drive.letter, drive.kind);
    }

    // Lays the bar out again in a strip of that width in place of the frame's.
    std::vector<Placed> layOutIn(int width) {
        // The bar keeps its buttons in globals, so the frame's own must go before the strip's take
        // over the same slots.
        destroyDriveBar();
        // The style has no border, so the client width is exactly the width asked for, and the
        // one-pixel cases depend on that. As a child of the frame the strip is destroyed with it.
        HWND strip = CreateWindow("Static", "", WS_CHILD, 0, 0, width, 200, hwndFrame, 0,
                                  PROGRAM_INSTANCE, nullptr);
        layoutDriveBar(strip);
        std::vector<Placed> placed;
        for (HWND button : driveButtons) {
            // Slots are indexed by drive letter, A at 0, and hold 0 where there is no drive; the
            // result is therefore in letter order.
            if (button == 0) continue;
            RECT rect;
            GetWindowRect(button, &rect);
            POINT origin{rect.left, rect.top};
            ScreenToClient(strip, &origin);
            EXPECT_EQ(rect.right - rect.left, buttonWidth);
            EXPECT_EQ(rect.bottom - rect.top, rowHeight);
            placed.push_back({GetWindowWord(button, GWW_ID), origin.x, origin.y});
        }
        return placed;
    }

    // A rebuild creates new windows, so comparing two of these lists tells whether one took place,
    // even when the layout comes out the same.
    std::vector<HWND> buttons() const {
        std::vector<HWND> live;
        for (HWND button : driveButtons) {
            if (button != 0) live.push_back(button);
        }
        return live;
    }

    void resizeScreen(int width) {
        display::injectResize(width, screenHeight);
        runUntilIdle();
    }

    // The MDI client's rectangle in the frame's client coordinates. Only the corner is converted;
    // right and bottom are that corner plus the size.
    RECT clientPlace() const {
        RECT rect;
        GetWindowRect(hwndMDIClient, &rect);
        POINT origin{rect.left, rect.top};
        ScreenToClient(hwndFrame, &origin);
        return {origin.x, origin.y, origin.x + rect.right - rect.left,
                origin.y + rect.bottom - rect.top};
    }

    int buttonWidth = 0;
    int rowHeight = 0;
};

TEST_F(DriveBarTest, IdentifiersTellTheDriveAndItsKind) {
    useDrives({{'A', DRIVE_REMOVABLE}, {'C', DRIVE_FIXED}, {'D', DRIVE_REMOTE}});
    const std::vector<Placed> placed = layOutIn(800);
    // An identifier is 1000, plus 100 for a fixed or 200 for a remote drive, plus the letter's
    // index: C fixed is 1000 + 100 + 2 = 1102. The unmapped B leaves no gap between the buttons.
    EXPECT_EQ(placed, (std::vector<Placed>{
                          {1000, 0, 0}, {1102, buttonWidth, 0}, {1203, 2 * buttonWidth, 0}}));
    EXPECT_EQ(driveCount, 3);
    EXPECT_EQ(driveRows, 1);
    EXPECT_EQ(driveButtonsPerRow, 3);
    EXPECT_NE(driveButtons[0], 0);
    EXPECT_EQ(driveButtons[1], 0);
    EXPECT_EQ(driveLetterOfButton(1000), 'A');
    EXPECT_EQ(driveLetterOfButton(1102), 'C');
    // 1225 is the last valid identifier, a remote Z (200 + 25). The values just outside the range,
    // 999 and 1300, give 0.
    EXPECT_EQ(driveLetterOfButton(1225), 'Z');
    EXPECT_EQ(driveLetterOfButton(999), 0);
    EXPECT_EQ(driveLetterOfButton(1300), 0);
}

TEST_F(DriveBarTest, RowsWrapByTheWidth) {
    struct Case {
        int width; // in button widths, and pixels more
        int extra;
        int rows;
        int perRow;
        std::vector<std::pair<int, int>> cells; // column and row of each button
    };
    // Five drives in each case. With room for two, the rows hold 2, 2 and 1; one pixel less and a
    // row holds a single button. In the last case even the first button wraps, so five buttons
    // take six rows, while the count per row is still 1.
    const std::vector<Case> cases = {
        {5, 0, 1, 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},  // exactly wide enough
        {2, 0, 3, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},  // two to a row
        {2, -1, 5, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}}, // one pixel short of two
        // Narrower than one button: the first row stays empty.
        {1, -1, 6, 1, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
    };
    useDrives({{'C', DRIVE_FIXED},
               {'D', DRIVE_FIXED},
               {'E', DRIVE_REMOVABLE},
               {'F', DRIVE_REMOTE},
               {'G', DRIVE_FIXED}});
    const int ids[] = {1102, 1103, 1004, 1205, 1106};
    for (const Case& c : cases) {
        const std::vector<Placed> placed = layOutIn(c.width * buttonWidth + c.extra);
        std::vector<Placed> expected;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            expected.push_back(
                {ids[i], c.cells[i].first * buttonWidth, c.cells[i].second * rowHeight});
        }
        EXPECT_EQ(placed, expected) << c.width << " buttons " << c.extra;
        EXPECT_EQ(driveRows, c.rows) << c.width << " buttons " << c.extra;
        EXPECT_EQ(driveButtonsPerRow, c.perRow) << c.width << " buttons " << c.extra;
        EXPECT_EQ(driveCount, 5);
    }
}

TEST_F(DriveBarTest, NoDrivesLeaveOneEmptyRow) {
    // Without drives the row count stays 1, so the height reserved for the bar, driveRows *
    // lineHeight, does not collapse to zero.
    useDrives({});
    EXPECT_TRUE(layOutIn(800).empty());
    EXPECT_EQ(driveRows, 1);
    EXPECT_EQ(driveButtonsPerRow, 0);
    EXPECT_EQ(driveCount, 0);
}

TEST_F(DriveBarTest, TheMdiClientBeginsBelowTheSeparator) {
    const RECT place = clientPlace();
    RECT client;
    GetClientRect(hwndFrame, &client);
    EXPECT_EQ(place.left, 0);
    // The separator takes the single pixel line at driveRows * lineHeight, and the MDI client
    // starts on the next one.
    EXPECT_EQ(place.top, driveRows * lineHeight + 1);
    EXPECT_EQ(place.right, client.right);
    EXPECT_EQ(place.bottom, client.bottom);

    HDC dc = GetDC(hwndFrame);
    const int separator = driveRows * lineHeight;
    // The right edge of a rectangle is exclusive, so client.right - 1 is the last column of the
    // line.
    for (int x : {0, client.right / 2, client.right - 1})
        EXPECT_EQ(GetPixel(dc, x, separator), RGB(0, 0, 0)) << x;
    ReleaseDC(hwndFrame, dc);
}

TEST_F(DriveBarTest, AResizeRebuildsOnlyWhenTheRowsAreWrong) {
    useDrives({{'C', DRIVE_FIXED}, {'D', DRIVE_FIXED}, {'E', DRIVE_FIXED}});
    // The bar still shows the drives found at start, in one row, and a one-row bar rebuilds only
    // when it no longer fits. Going below one button's width forces that and picks up the three
    // drives; the next resize is more than two pixels wider than one button, so it rebuilds into C
    // D above E.
    resizeScreen(buttonWidth - 1); // a row for each
    resizeScreen(2 * buttonWidth + 1);
    ASSERT_EQ(driveRows, 2);
    const int fullRow = 2 * buttonWidth;

    // The steps run in order, each from the bar the last one left. At fullRow + 2 the rebuild
    // gives the same two rows, since a third button does not fit, so only the new handles show it.
    // At fullRow - 1 each drive gets its own row.
    struct Step {
        int width;
        bool rebuilt;
    };
    // A bar of several rows rebuilds once it is two pixels wider than its fullest row, and
    // any bar rebuilds when its fullest row no longer fits.
    for (const Step& step : {Step{fullRow, false}, Step{fullRow + 1, false},
                             Step{fullRow + 2, true}, Step{fullRow - 1, true}}) {
        const std::vector<HWND> before = buttons();
        resizeScreen(step.width);
        EXPECT_EQ(buttons() != before, step.rebuilt) << step.width;
        const RECT place = clientPlace();
        EXPECT_EQ(place.top, driveRows * lineHeight + 1) << step.width;
        EXPECT_EQ(place.right, step.width) << step.width;
    }

    // The last step left one button to a row, so this width is well past the two-pixel margin and
    // the rebuild puts all three side by side.
    resizeScreen(3 * buttonWidth); // one row now
    ASSERT_EQ(driveRows, 1);
    const std::vector<HWND> oneRow = buttons();
    resizeScreen(3 * buttonWidth + 50);
    EXPECT_EQ(buttons(), oneRow) << "widening a one-row bar never rebuilds it";
}

// The new drive is looked for only when the bar is rebuilt, so the frame is made narrower than one
// button to force it. E is removable with index 4, hence 1000 + 0 + 4.
TEST_F(DriveBarTest, ARebuildFindsNewDrives) {
    ASSERT_EQ(driveCount, 1);
    mapDrive('E', DRIVE_REMOVABLE);
    resizeScreen(buttonWidth - 1);
    EXPECT_EQ(driveCount, 2);
    ASSERT_NE(driveButtons[4], 0);
    EXPECT_EQ(GetWindowWord(driveButtons[4], GWW_ID), 1004);
}

TEST_F(DriveBarTest, AMinimizedFrameKeepsItsBar) {
    const std::vector<HWND> before = buttons();
    const RECT place = clientPlace();
    // An iconic WM_SIZE carries a size of 0 by 0. Taken as a real width it would fail to hold the
    // row, rebuild the bar and shrink the MDI client.
    SendMessage(hwndFrame, WM_SIZE, SIZEICONIC, MAKELONG(0, 0));
    EXPECT_EQ(buttons(), before);
    const RECT after = clientPlace();
    EXPECT_TRUE(EqualRect(&after, &place));
}

// --- Drawing -----------------------------------------------------------------------------------

class DriveButtonDrawingTest : public DriveBarTest {
  protected:
    // Every pixel of the button, as the screen shows it.
    std::vector<COLORREF> pixelsOf(HWND button) {
        // Pending paint messages must be handled first, or the pixels read would be from before
        // the change.
        runUntilIdle();
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(button);
        // Pixels are stored row by row, so index i is column i % driveButtonWidth; count() relies
        // on this order.
        for (int y = 0; y < lineHeight; ++y) {
            for (int x = 0; x < driveButtonWidth; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        }
        ReleaseDC(button, dc);
        return pixels;
    }
    // The mask keeps the unused top byte of a COLORREF at zero, as GetPixel returns it: 0x0000FF
    // becomes 0xFFFF00.
    static std::vector<COLORREF> inverted(std::vector<COLORREF> pixels) {
        for (COLORREF& pixel : pixels)
            pixel = ~pixel & 0xFFFFFF;
        return pixels;
    }
    // Counts over the full height in columns fromX up to but not including toX.
    static int count(const std::vector<COLORREF>& pixels, COLORREF colour, int fromX, int toX) {
        int found = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int x = static_cast<int>(i) % driveButtonWidth;
            if (x >= fromX && x < toX && pixels[i] == colour) ++found;
        }
        return found;
    }
};

TEST_F(DriveButtonDrawingTest, PictureThenLetterInTheMenuColours) {
    const std::vector<COLORREF> plain = pixelsOf(driveButtons[2]);
    // The fixed disk's outline in the picture's part and the letter beside it, both in the
    // menu text colour, on the menu colour.
    EXPECT_GT(count(plain, GetSysColor(COLOR_MENUTEXT), 0, bitmapWidth), bitmapWidth);
    // The range starts two columns past the picture, so its edge is not counted as part of the
    // letter.
    EXPECT_GT(count(plain, GetSysColor(COLOR_MENUTEXT), bitmapWidth + 2, driveButtonWidth), 10);
    EXPECT_GT(count(plain, GetSysColor(COLOR_MENU), bitmapWidth, driveButtonWidth),
              driveButtonWidth);
}

TEST_F(DriveButtonDrawingTest, APressShowsInvertedAndAReleasePlain) {
    const HWND button = driveButtons[2];
    const std::vector<COLORREF> plain = pixelsOf(button);
    const POINT middle = windowCenter(button);
    // Repeated because an inversion that is not undone exactly once would carry over and show the
    // next press the wrong way round.
    for (int press = 0; press < 3; ++press) {
        pressMouse(middle.x, middle.y);
        EXPECT_EQ(pixelsOf(button), inverted(plain)) << press;
        // Moving off the held button lets it go without a click.
        moveMouse(middle.x, middle.y + 200);
        EXPECT_EQ(pixelsOf(button), plain) << press;
        releaseMouse(middle.x, middle.y + 200);
    }
}

TEST_F(DriveButtonDrawingTest, AButtonRepaintedWhileHeldIsNotLeftInverted) {
    const HWND button = driveButtons[2];
    const std::vector<COLORREF> plain = pixelsOf(button);
    const POINT middle = windowCenter(button);
    pressMouse(middle.x, middle.y);
    // The repaint draws the button afresh while it is held. It must come out inverted, and letting
    // go must still give the plain picture; inverting once too often or too seldom would fail one
    // of the two checks.
    InvalidateRect(button, nullptr, TRUE);
    EXPECT_EQ(pixelsOf(button), inverted(plain));
    moveMouse(middle.x, middle.y + 200);
    EXPECT_EQ(pixelsOf(button), plain);
    releaseMouse(middle.x, middle.y + 200);
}

} // namespace

// The frame window: the metrics and shared objects it makes, its answers to the system's
// colour and settings changes, its destruction, and a drive button's click.
#include "shell/frame_window.h"

#include "base/frame_objects.h"
#include "dirwin/directory_window.h"
#include "dirwin/list_refresh.h"
#include "shell/program_fixture.h"
#include "trash/free_space_window.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/menu.h>
#include <platform/resource.h>

#include <string>
#include <vector>

namespace {

using program_testing::ProgramTest;

// Starts the whole program for each test, so the metrics, brushes, pens and bitmaps examined are
// those made by the real start.
class FrameWindowTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Reads the colour back from the GDI object itself, so a brush made before a colour change
    // would show its old colour.
    static COLORREF brushColour(HBRUSH brush) {
        LOGBRUSH description{};
        EXPECT_EQ(GetObject(brush, sizeof description, &description),
                  static_cast<int>(sizeof description));
        return description.lbColor;
    }
};

TEST_F(FrameWindowTest, MeasuresTheSystemFont) {
    HDC dc = GetDC(hwndFrame);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // Integer division, as the expected picture width needs the whole ratio.
    const int aspect = GetDeviceCaps(dc, LOGPIXELSX) / GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwndFrame, dc);

    EXPECT_EQ(textMetrics.tmHeight, metrics.tmHeight);
    EXPECT_EQ(lineHeight, metrics.tmHeight + 4);
    EXPECT_EQ(bitmapHeight, lineHeight);
    // A picture is twice as wide as high on square pixels. With a font height of 16 the line is
    // 20, and the picture 40 wide at aspect 1 or 80 at aspect 2.
    EXPECT_EQ(bitmapWidth, aspect * lineHeight * 2);
    EXPECT_EQ(charWidth, metrics.tmAveCharWidth);
    EXPECT_EQ(maxCharWidth, metrics.tmMaxCharWidth);
    EXPECT_EQ(driveButtonWidth, bitmapWidth + charWidth + maxCharWidth);
}

// The aspect ratio is a whole number before it scales the pictures: square pixels and 96 by
// 72 both give 1, pixels twice as tall as wide 2.
TEST_F(FrameWindowTest, ThePicturesWidthFollowsTheWholeAspectRatio) {
    struct Case {
        int across, down, aspect;
    };
    // 96 / 72 is 1.33 and is cut to 1, so it gives the same width as square pixels. The font is
    // read again for each case because its height may change with the resolution.
    for (const Case& dpi : {Case{96, 96, 1}, Case{96, 72, 1}, Case{192, 96, 2}}) {
        display::setLogicalPixelsPerInch(dpi.across, dpi.down);
        HDC dc = GetDC(hwndFrame);
        measureSystemFont(dc);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        ReleaseDC(hwndFrame, dc);
        EXPECT_EQ(bitmapWidth, dpi.aspect * (metrics.tmHeight + 4) * 2)
            << dpi.across << "x" << dpi.down;
    }
    // Measuring again after the resolution is restored brings the global metrics back in line with
    // the display.
    display::setLogicalPixelsPerInch(96, 96);
    HDC dc = GetDC(hwndFrame);
    measureSystemFont(dc);
    ReleaseDC(hwndFrame, dc);
}

TEST_F(FrameWindowTest, MakesTheSharedObjects) {
    LOGPEN pen{};
    ASSERT_EQ(GetObject(blackPen, sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(pen.lopnWidth.x, 1);
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(brushColour(menuBrush), GetSysColor(COLOR_MENU));
    EXPECT_EQ(brushColour(workspaceBrush), GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(arrowCursor, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(GetClassWord(hwndFrame, GCW_HCURSOR), arrowCursor);

    struct Picture {
        HBITMAP bitmap;
        int bitsPerPixel;
    };
    // The drive pictures are monochrome, which lets a blit to a colour device take on that
    // device's text and background colours; the item pictures carry their own.
    for (const Picture& picture :
         {Picture{bitmapFlDisk35, 1}, Picture{bitmapHdDisk, 1}, Picture{bitmapHdDiskR, 1},
          Picture{bitmapFolder, 32}, Picture{bitmapFile, 32}, Picture{bitmapExe, 32}}) {
        BITMAP description{};
        ASSERT_NE(GetObject(picture.bitmap, sizeof description, &description), 0);
        EXPECT_EQ(description.bmWidth, 64);
        EXPECT_EQ(description.bmHeight, 32);
        EXPECT_EQ(description.bmBitsPixel, picture.bitsPerPixel);
    }
    EXPECT_EQ(bitmapSourceWidth, 64);
    EXPECT_EQ(bitmapSourceHeight, 32);
    // SelectObject returns 0 when a bitmap does not suit the device context, so these check that
    // each memory context accepts its kind of picture.
    EXPECT_NE(SelectObject(driveMemDC, bitmapHdDisk), 0);
    EXPECT_NE(SelectObject(itemMemDC, bitmapFile), 0);
}

TEST_F(FrameWindowTest, TheWindowListGoesIntoTheWindowsMenu) {
    const HMENU windows = GetSubMenu(GetMenu(hwndFrame), 3);
    char text[64] = {};
    // The MDI client appends its window list to the end of the menu, so the last item is the one
    // to read.
    GetMenuString(windows, GetMenuItemCount(windows) - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "&1 Trash");
    // MDI children are numbered upwards from the first identifier given to the MDI client, so the
    // first child carries that number.
    EXPECT_EQ(GetWindowWord(hwndTrash, GWW_ID), 404);
}

TEST_F(FrameWindowTest, AColourChangeRemakesTheBrushes) {
    const int indices[] = {COLOR_MENU, COLOR_APPWORKSPACE};
    const COLORREF before[] = {GetSysColor(COLOR_MENU), GetSysColor(COLOR_APPWORKSPACE)};
    const COLORREF changed[] = {RGB(10, 200, 30), RGB(90, 0, 120)};
    // SetSysColors sends WM_SYSCOLORCHANGE before it returns, so the brushes can be checked
    // without running the message loop.
    SetSysColors(2, indices, changed);
    EXPECT_EQ(brushColour(menuBrush), changed[0]);
    EXPECT_EQ(brushColour(workspaceBrush), changed[1]);
    // System colours are shared beyond this window, so the old ones are put back.
    SetSysColors(2, indices, before);
}

TEST_F(FrameWindowTest, ButtonsDrawInTheMenuColours) {
    HDC dc = GetDC(hwndFrame);
    // Colours unlike the system's, so that it shows whether the handler touched the device
    // context.
    SetBkColor(dc, RGB(1, 2, 3));
    SetTextColor(dc, RGB(4, 5, 6));
    const HWND button = driveButtons[2];

    // The low word of lParam is the control and the high word its type. Any type gets the menu
    // brush here, but only for CTLCOLOR_BTN are the colours and the brush origin checked as set.
    EXPECT_EQ(SendMessage(hwndFrame, WM_CTLCOLOR, dc, MAKELONG(button, CTLCOLOR_EDIT)), menuBrush);
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3)) << "other controls are left as they are";

    EXPECT_EQ(SendMessage(hwndFrame, WM_CTLCOLOR, dc, MAKELONG(button, CTLCOLOR_BTN)), menuBrush);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_MENU));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_MENUTEXT));
    POINT origin{0, 0};
    ClientToScreen(hwndFrame, &origin);
    // SetBrushOrg returns the previous origin, which is how the one set by the handler is read. It
    // is the frame's client corner on the screen, so that brush patterns line up with the frame.
    const DWORD brushOrigin = SetBrushOrg(dc, 0, 0);
    EXPECT_EQ(LOWORD(brushOrigin), origin.x);
    EXPECT_EQ(HIWORD(brushOrigin), origin.y);
    ReleaseDC(hwndFrame, dc);
}

TEST_F(FrameWindowTest, ASettingsChangeReadsTheLocaleAgain) {
    ASSERT_EQ(std::string(localeSettings.sThousand), ",");
    writeWinIni("[intl]\r\nsThousand=.\r\niDate=1\r\n");
    // The section named here is not "intl", yet the locale must still be read again.
    SendMessage(hwndFrame, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Windows"));
    EXPECT_EQ(std::string(localeSettings.sThousand), ".");
    EXPECT_EQ(localeSettings.iDate, 1);
}

// The pixels of each window, frame and children included, one window after the other.
std::vector<COLORREF> shownPixels(const std::vector<HWND>& windows) {
    std::vector<COLORREF> pixels;
    for (HWND window : windows) {
        // Includes the frame and children, so a number drawn in a child window or in the caption
        // counts too.
        const std::vector<COLORREF> own = program_testing::WindowHelpers::windowPixels(window);
        pixels.insert(pixels.end(), own.begin(), own.end());
    }
    return pixels;
}

// New formats reach every number, date and time on the screen at once: what the windows show
// after the change is what they show painted anew. A change that leaves the formats as they
// were repaints nothing.
TEST_F(FrameWindowTest, ChangedFormatsRepaintEveryWindowThatShowsThem) {
    dos_testing::makeHostDirectory(driveC + "/DOCS");
    // A size of seven digits shows the thousands separator twice: 1,234,567 becomes 1.234.567.
    dos_testing::writeHostFile(driveC + "/DOCS/BIG.DAT", std::string(1234567, 'x'));
    // Set before the directory is opened, so that its list shows both a size and a date.
    appSettings.viewFlags = VIEW_SIZE | VIEW_DATE;
    openDirWindow("C:\\DOCS");
    const HWND directory = hwndActive;
    ASSERT_NE(directory, 0);
    refreshList(createFreeSpaceWindow(), nullptr);
    runUntilIdle();
    const std::vector<HWND> windows{directory, hwndFree};
    const std::vector<COLORREF> before = shownPixels(windows);

    writeWinIni("[intl]\r\nsThousand=.\r\niDate=2\r\nsDate=-\r\n");
    SendMessage(hwndFrame, WM_WININICHANGE, 0, 0);
    runUntilIdle();
    // Taken before everything is invalidated: these pixels come only from what the settings change
    // itself repainted.
    const std::vector<COLORREF> shown = shownPixels(windows);
    InvalidateRect(0, nullptr, TRUE);
    runUntilIdle();
    const std::vector<COLORREF> paintedAnew = shownPixels(windows);
    // Without this the next check could pass merely because the formats never appear in either
    // window.
    EXPECT_NE(before, paintedAnew) << "the new formats show";
    EXPECT_EQ(shown, paintedAnew);

    // The same formats with an unrelated section added, so the file differs but nothing shown
    // does.
    writeWinIni("[intl]\r\nsThousand=.\r\niDate=2\r\nsDate=-\r\n[windows]\r\nBeep=no\r\n");
    SendMessage(hwndFrame, WM_WININICHANGE, 0, 0);
    // Checked before any messages run, because painting would empty the update region and hide a
    // needless repaint.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(directory, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(hwndFree, &update, FALSE));
}

TEST_F(FrameWindowTest, DestructionDeletesTheObjectsAndEndsTheLoop) {
    // The handles are copied first, so the checks do not depend on what destruction leaves in the
    // globals. GetObject returns 0 for a deleted object.
    const HPEN pen = blackPen;
    const HBITMAP picture = bitmapFolder;
    DestroyWindow(hwndFrame);
    LOGPEN description{};
    EXPECT_EQ(GetObject(pen, sizeof description, &description), 0);
    BITMAP bitmap{};
    EXPECT_EQ(GetObject(picture, sizeof bitmap, &bitmap), 0);
    // Returns only if destroying the frame has posted the quit message; otherwise the loop would
    // wait for messages.
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST_F(FrameWindowTest, ADriveButtonOpensItsCurrentDirectory) {
    dos_testing::makeHostDirectory(driveC + "/WORK");
    // Set through DOS and not through a window, so the title shows that the click asks for the
    // drive's current directory instead of opening its root.
    ASSERT_TRUE(DosSetCurrentDirectory("C:\\WORK"));
    clickWindow(driveButtons[2]);
    runUntilIdle();
    const std::vector<HWND> open = documents();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(title(open[0]), "C:\\WORK\\*.*");
}

} // namespace

// Screenshots of the MDI as the user sees it: children cascaded, tiled, and minimized to
// icons with their titles. Each is checked at a few telling pixels and written to the test
// temporary directory.
#include "user/mdi_test_support.h"

#include "user/mdi/mdi_icons.h"
#include "user/menus/menu_bar.h"

namespace {

class MdiScreenshotTest : public MdiTest {
  protected:
    void SetUp() override {
        MdiTest::SetUp();
        // The documents show a line of text, as a directory window shows its header.
        Recorder::fallback() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_PAINT || !isDocument(hwnd) || IsIconic(hwnd))
                return defaultProcedure(hwnd, message, wParam, lParam);
            PAINTSTRUCT paint;
            const HDC hdc = BeginPaint(hwnd, &paint);
            const std::string line = "12 Entries - 1,234,567 Bytes";
            TextOut(hdc, 8, 1, line.c_str(), static_cast<int>(line.size()));
            EndPaint(hwnd, &paint);
            return LRESULT{0};
        };
        for (LPCSTR title : {"C:\\WINDOWS\\*.*", "C:\\DOS\\*.*", "D:\\PROJECTS\\TRALO\\*.*"})
            children.push_back(createDocument(title));
    }

    static void save(const std::string& name) {
        runUntilIdle();
        const std::string path = std::string(::testing::TempDir()) + name;
        EXPECT_TRUE(display::writeScreenPng(path.c_str())) << path;
    }

    // A point on the caption, clear of its boxes.
    static POINT onCaption(HWND hwnd) {
        const RECT rect = screenRectOf(hwnd);
        return {rect.left + 40, rect.top + GetSystemMetrics(SM_CYFRAME) + 3};
    }

    static int pixelsOf(const RECT& area, COLORREF colour) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                count += screenAt(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    std::vector<HWND> children;
};

TEST_F(MdiScreenshotTest, ThreeChildrenCascaded) {
    SendMessage(client, WM_MDICASCADE, 0, 0);
    save("tralo-mdi-cascaded.png");
    const POINT active = onCaption(children[2]);
    const POINT inactive = onCaption(children[0]);
    EXPECT_EQ(screenAt(active.x, active.y), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(screenAt(inactive.x, inactive.y), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(MdiScreenshotTest, ThreeChildrenTiled) {
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    save("tralo-mdi-tiled.png");
    for (HWND child : children) {
        const POINT inside = middleOf(screenRectOf(child));
        EXPECT_EQ(screenAt(inside.x, inside.y), GetSysColor(COLOR_WINDOW));
    }
}

TEST_F(MdiScreenshotTest, TwoMinimizedWithTheirTitles) {
    ShowWindow(children[0], SW_SHOWMINIMIZED);
    ShowWindow(children[2], SW_SHOWMINIMIZED);
    SendMessage(client, WM_MDIACTIVATE, children[2], 0);
    save("tralo-mdi-icons.png");
    const RECT activeTitle = screenRectOf(titleOf(children[2]));
    const RECT inactiveTitle = screenRectOf(titleOf(children[0]));
    EXPECT_EQ(screenAt(activeTitle.left + 1, activeTitle.top + 1),
              GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(screenAt(inactiveTitle.left + 1, inactiveTitle.top + 1),
              GetSysColor(COLOR_APPWORKSPACE));
    const POINT open = middleOf(screenRectOf(children[1]));
    EXPECT_EQ(screenAt(open.x, open.y), GetSysColor(COLOR_WINDOW));
}

// The bar shows the maximized child's system menu box at its left end and its restore box at
// its right end, drawn as on a caption, and no text for either.
TEST_F(MdiScreenshotTest, AMaximizedChildsBoxesInTheMenuBar) {
    SendMessage(client, WM_MDIMAXIMIZE, children[1], 0);
    save("tralo-mdi-maximized.png");
    const std::vector<RECT> cells = menuBarCellsOnScreen(frame);
    ASSERT_EQ(cells.size(), 7u);
    const RECT frameRect = screenRectOf(frame);
    const int boxWidth = GetSystemMetrics(SM_CXSIZE);
    const RECT systemBox{cells.front().left, cells.front().top, cells.front().right,
                         cells.front().bottom - 1};
    const RECT restoreBox{cells.back().left, cells.back().top, cells.back().right,
                          cells.back().bottom - 1};
    EXPECT_EQ(systemBox.left, frameRect.left);
    EXPECT_EQ(restoreBox.right, frameRect.right);
    EXPECT_EQ(systemBox.right - systemBox.left, boxWidth);
    EXPECT_EQ(restoreBox.right - restoreBox.left, boxWidth);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int middle = (systemBox.top + systemBox.bottom) / 2;
    EXPECT_GT(pixelsOf({systemBox.left, middle, systemBox.right - 1, middle + 1}, ink),
              boxWidth / 2); // the bar across
    EXPECT_EQ(screenAt(systemBox.left + 1, systemBox.top + 1), face);
    const POINT centre = middleOf(restoreBox);
    EXPECT_GT(pixelsOf({restoreBox.left, restoreBox.top, restoreBox.right, centre.y - 1}, ink), 0);
    EXPECT_GT(pixelsOf({restoreBox.left, centre.y + 1, restoreBox.right, restoreBox.bottom}, ink),
              0); // arrows up and down, apart
    EXPECT_EQ(pixelsOf({restoreBox.left + 1, centre.y - 1, restoreBox.right, centre.y + 1}, ink),
              0);
    EXPECT_EQ(screenAt(restoreBox.right - 2, restoreBox.top + 1), face);

    // From the frame's last item to the restore box the bar is blank.
    const RECT gap{cells[cells.size() - 2].right, systemBox.top, restoreBox.left, systemBox.bottom};
    EXPECT_EQ(pixelsOf(gap, GetSysColor(COLOR_MENU)),
              (gap.right - gap.left) * (gap.bottom - gap.top));
}

} // namespace

// Screenshots of the MDI as the user sees it: children cascaded, tiled, and minimized to
// icons with their titles. Each is checked at a few telling pixels and written to the test
// temporary directory.
#include "user/mdi_test_support.h"

#include "user/mdi_icons.h"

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

} // namespace

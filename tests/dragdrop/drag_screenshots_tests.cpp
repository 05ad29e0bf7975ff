// One drag from press to drop, as a series of screenshots for a person to look at:
//
//   TRALO_SCREENSHOT_DIR=shots build/tests/dragdrop_tests --gtest_filter='DragScreenshots*'
//
// (without the variable they go to the test's temporary directory). The headless screen
// shows no mouse pointer of its own, so each picture has the cursor of that moment drawn in
// at the mouse, and taken out again before the program goes on.
#include "drag_fixture.h"

#include <platform/gdi.h>

#include <algorithm>

namespace {

using namespace drag_testing;

class DragScreenshots : public DragTest {
  protected:
    // The screen with the cursor shown now drawn at the mouse, its hot spot on the point. It
    // is drawn through each window under it, since a window's device context reaches only the
    // part of the screen that the window shows, and what it covered is put back afterwards.
    static void saveWithCursor(const std::string& name) {
        runUntilIdle();
        POINT mouse;
        GetCursorPos(&mouse);
        HCURSOR cursor = shownCursor();
        POINT hotSpot = hotSpotOf(cursor);
        int size = GetSystemMetrics(SM_CXCURSOR);
        RECT area{mouse.x - hotSpot.x, mouse.y - hotSpot.y, mouse.x - hotSpot.x + size,
                  mouse.y - hotSpot.y + size};

        std::vector<CoveredWindow> covered;
        for (HWND window : windowsUnder(area))
            covered.push_back(coverWindow(window, area));
        for (const CoveredWindow& window : covered)
            DrawIcon(window.dc, window.origin.x, window.origin.y, cursor);
        saveScreenshot(name);
        for (CoveredWindow& window : covered)
            uncoverWindow(&window, size);
    }

    // A window under the cursor: its device context, where the cursor lies in it, and what
    // it showed there.
    struct CoveredWindow {
        HWND window;
        HDC dc;
        POINT origin;
        HDC kept;
        HBITMAP under;
        HGDIOBJ previous;
    };

    static std::vector<HWND> windowsUnder(const RECT& area) {
        std::vector<HWND> windows;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                HWND window = WindowFromPoint({x, y});
                if (window != 0 &&
                    std::find(windows.begin(), windows.end(), window) == windows.end())
                    windows.push_back(window);
            }
        }
        return windows;
    }

    static CoveredWindow coverWindow(HWND window, const RECT& area) {
        RECT rect;
        GetWindowRect(window, &rect);
        CoveredWindow covered{
            window, GetWindowDC(window), {area.left - rect.left, area.top - rect.top}, 0, 0, 0};
        int size = area.right - area.left;
        covered.kept = CreateCompatibleDC(covered.dc);
        covered.under = CreateCompatibleBitmap(covered.dc, size, size);
        covered.previous = SelectObject(covered.kept, covered.under);
        BitBlt(covered.kept, 0, 0, size, size, covered.dc, covered.origin.x, covered.origin.y,
               SRCCOPY);
        return covered;
    }

    static void uncoverWindow(CoveredWindow* covered, int size) {
        BitBlt(covered->dc, covered->origin.x, covered->origin.y, size, size, covered->kept, 0, 0,
               SRCCOPY);
        SelectObject(covered->kept, covered->previous);
        DeleteObject(covered->under);
        DeleteDC(covered->kept);
        ReleaseDC(covered->window, covered->dc);
    }

    static POINT hotSpotOf(HCURSOR cursor) {
        for (LPCSTR name : {"Files", "Halt"}) {
            if (cursor != programCursor(name)) continue;
            const auto* entry =
                FindResourceEntry(program_testing::PROGRAM_INSTANCE, ResourceKind::Cursor, name);
            const auto* image = static_cast<const PointerImageResource*>(entry->data);
            return {image->hotSpotX, image->hotSpotY};
        }
        return {0, 0};
    }

    // Whether a rectangle of a window's client area shows what it showed before.
    static bool shows(HWND window, const RECT& area, const window_testing::Pixels& before) {
        return clientPixels(window, area) == before;
    }
};

TEST_F(DragScreenshots, OneDragFromPressToDrop) {
    HWND other = minimized(open("D:\\OTHER"));
    selectEntries(source, {"A.TXT", "B.TXT"});
    HWND targetList = listBoxOf(target);
    RECT subItem = itemRect(targetList, indexOf(target, "SUB"));
    const window_testing::Pixels subBefore = clientPixels(targetList, subItem);
    saveWithCursor("drag-1-selection.png");

    press(entryPoint(source, "B.TXT"));
    saveWithCursor("drag-2-pressed.png");

    moveTo(entryPoint(source, "C.TXT"));
    saveWithCursor("drag-3-over-an-unselected-item.png");
    moveTo(captionPoint(target));
    EXPECT_EQ(shownCursor(), programCursor("Halt"));
    saveWithCursor("drag-4-over-a-caption.png");
    moveTo(windowCenter(other));
    saveWithCursor("drag-5-over-an-icon.png");
    moveTo(entryPoint(target, "SUB"));
    EXPECT_FALSE(shows(targetList, subItem, subBefore)) << "the item is outlined";
    saveWithCursor("drag-6-over-a-directory-entry.png");

    release();
    saveWithCursor("drag-7-dropped.png");
    EXPECT_TRUE(hostExists(d + "/DST/SUB/A.TXT"));
    EXPECT_TRUE(hostExists(d + "/DST/SUB/B.TXT"));
    EXPECT_TRUE(shows(targetList, subItem, subBefore)) << "the outline is gone";
}

} // namespace

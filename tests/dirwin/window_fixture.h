// What the tests of the list windows share: the whole program started on the headless
// screen as its entry starts it (shell/program_fixture.h), a drive D: on a temporary
// directory for the listings, and ways to look at what a window shows: its pixels, and the
// same texts drawn apart for comparison.
#pragma once

#include "shell/program_fixture.h"
#include "shell/test_windows.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "dirwin/directory_window.h"
#include "dirwin/list_refresh.h"
#include "trash/trash_window.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/display_testing.h>
#include <platform/gdi.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/memory_faults.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace window_testing {

// A text as a window draws it: from x (TA_LEFT) or ending at x (TA_RIGHT), its top at y.
struct PlacedText {
    std::string text;
    int x;
    int y;
    UINT align;
};

// The pixels of a rectangle, row by row.
using Pixels = std::vector<COLORREF>;

class ListWindowTest : public program_testing::ProgramTest {
  protected:
    void SetUp() override {
        screenWidth = 1024;
        screenHeight = 768;
        ProgramTest::SetUp();
    }

    // Starts the program with the drives mapped so far, then views and sorts as the tests
    // expect: by name, with the size and date columns, asking before a window with a
    // selection closes.
    void startProgram() {
        ASSERT_TRUE(start());
        appSettings.viewFlags = VIEW_DATE | VIEW_SIZE;
        appSettings.sortCommand = CMD_SORT_NAME;
        appSettings.confirmExits = 1;
        appSettings.confirmPolicy = CMD_CONFIRM_ALL;
    }

    // D: on a new directory, holding A.TXT (10 bytes), B.TXT (20) and SUB with X (5).
    std::string mapListingDrive() {
        std::string d = mapDrive('D');
        dos_testing::writeHostFile(d + "/A.TXT", std::string(10, 'a'));
        dos_testing::writeHostFile(d + "/B.TXT", std::string(20, 'b'));
        dos_testing::makeHostDirectory(d + "/SUB");
        dos_testing::writeHostFile(d + "/SUB/X", std::string(5, 'x'));
        return d;
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> seenTexts() const {
        std::vector<std::string> texts;
        for (const ModalBox& box : shownBoxes)
            texts.push_back(box.name);
        return texts;
    }

    // --- Looking at windows ---------------------------------------------------------------

    // The MDI children, front first.
    static std::vector<HWND> mdiChildren() {
        std::vector<HWND> children;
        for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32];
            GetClassName(child, name, sizeof name);
            if (std::string(name) != "#32772") children.push_back(child);
        }
        return children;
    }

    static std::vector<HWND> dirWindows() {
        std::vector<HWND> windows;
        for (HWND child : mdiChildren()) {
            if (child != hwndTrash) windows.push_back(child);
        }
        return windows;
    }

    // Opens a directory window and answers it; 0 when none opened.
    static HWND open(LPCSTR path) {
        std::vector<HWND> before = dirWindows();
        openDirWindow(path);
        runUntilIdle();
        for (HWND window : dirWindows()) {
            if (std::find(before.begin(), before.end(), window) == before.end()) return window;
        }
        return 0;
    }

    // An item's rectangle in its list box, and its middle on the screen.
    static RECT itemRect(HWND listBox, int index) {
        RECT rect{};
        SendMessage(listBox, LB_GETITEMRECT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    static POINT itemOnScreen(HWND listBox, int index) {
        RECT rect = itemRect(listBox, index);
        POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(listBox, &middle);
        return middle;
    }

    // The user clicks an item, with Control held to add it to the selection.
    static void clickItem(HWND listBox, int index, bool addToSelection = false) {
        POINT point = itemOnScreen(listBox, index);
        if (addToSelection) keyDown(VK_CONTROL);
        clickMouse(point.x, point.y);
        if (addToSelection) keyUp(VK_CONTROL);
        runUntilIdle();
    }
    static void doubleClickItem(HWND listBox, int index) {
        POINT point = itemOnScreen(listBox, index);
        doubleClickMouse(point.x, point.y);
        runUntilIdle();
    }

    // The index of the item that shows this name.
    static int indexOf(HWND window, const std::string& name) {
        auto* table = static_cast<DirEntry*>(LocalLock(entryTableOf(window)));
        auto* pool = static_cast<char*>(LocalLock(namePoolOf(window)));
        int found = -1;
        for (DWORD i = 0; table != nullptr && pool != nullptr && i < header(window).count; ++i) {
            if (name == pool + table[i].nameOffset) found = i;
        }
        LocalUnlock(entryTableOf(window));
        LocalUnlock(namePoolOf(window));
        return found;
    }

    static void doubleClickEntry(HWND window, const std::string& name) {
        int index = indexOf(window, name);
        ASSERT_GE(index, 0) << name;
        doubleClickItem(listBoxOf(window), index);
    }

    static void selectEntries(HWND window, std::initializer_list<const char*> names) {
        bool first = true;
        for (const char* name : names) {
            int index = indexOf(window, name);
            ASSERT_GE(index, 0) << name;
            clickItem(listBoxOf(window), index, !first);
            first = false;
        }
    }

    // What a rectangle of a window's client area shows (CLR_INVALID where it is hidden).
    static Pixels clientPixels(HWND window, const RECT& area) {
        Pixels pixels;
        HDC dc = GetDC(window);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        }
        ReleaseDC(window, dc);
        return pixels;
    }

    // The same rectangle, white, with only these texts drawn in the system font, black on
    // white, as a window's device context draws them.
    static Pixels renderedTexts(const RECT& area, const std::vector<PlacedText>& texts) {
        HDC screen = GetDC(hwndFrame);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
        ReleaseDC(hwndFrame, screen);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, area.right, area.bottom, WHITENESS);
        for (const PlacedText& text : texts) {
            SetTextAlign(memory, text.align);
            TextOut(memory, text.x, text.y, text.text.c_str(), static_cast<int>(text.text.size()));
        }
        Pixels pixels;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(GetPixel(memory, x, y));
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return pixels;
    }

    // Whether the header strip of a list window shows exactly this line of text.
    static bool headerShows(HWND window, const std::string& line) {
        RECT client;
        GetClientRect(window, &client);
        RECT strip{0, 0, client.right, lineHeight};
        return clientPixels(window, strip) == renderedTexts(strip, {{line, charWidth, 1, TA_LEFT}});
    }

    // Writes the screen where the screenshots of a run are kept: TRALO_SCREENSHOT_DIR, else
    // the test's temporary directory.
    static void saveScreenshot(const std::string& name) {
        runUntilIdle();
        const char* directory = std::getenv("TRALO_SCREENSHOT_DIR");
        std::string path =
            (directory != nullptr ? std::string(directory) + "/" : testing::TempDir()) + name;
        EXPECT_TRUE(display::writeScreenPng(path.c_str())) << path;
    }
};

} // namespace window_testing

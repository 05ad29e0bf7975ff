// What the drag tests share: the whole program on the headless screen with two directory
// windows side by side, D:\SRC (A.TXT, B.TXT, C.TXT) on the left and D:\DST (OLD.TXT and
// SUB) on the right, the trash's icon below them, a drive E: whose current directory is
// E:\CUR and a drive F: that is not ready; and a user who drags with the mouse: presses on
// an item, moves, releases.
#pragma once

#include "dirwin/window_fixture.h"

#include "dragdrop/drag_targets.h"
#include "trash/free_space_window.h"
#include "trash/trash_list.h"

#include <platform/dos_drives.h>
#include <platform/keys.h>
#include <platform/resource.h>

#include <string>
#include <vector>

namespace drag_testing {

using dos_testing::hostExists;
using dos_testing::makeHostDirectory;
using dos_testing::readHostFile;
using dos_testing::writeHostFile;

class DragTest : public window_testing::ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapDrive('D');
        makeHostDirectory(d + "/SRC");
        writeHostFile(d + "/SRC/A.TXT", std::string(10, 'a'));
        writeHostFile(d + "/SRC/B.TXT", std::string(20, 'b'));
        writeHostFile(d + "/SRC/C.TXT", std::string(5, 'c'));
        makeHostDirectory(d + "/DST");
        makeHostDirectory(d + "/DST/SUB");
        writeHostFile(d + "/DST/OLD.TXT", "old");
        makeHostDirectory(d + "/OTHER");
        e = mapDrive('E');
        makeHostDirectory(e + "/CUR");
        mapDrive('F', scratch() + "/not-there");
        startProgram();
        ASSERT_TRUE(DosSetCurrentDirectory("E:\\CUR"));
        // Names alone: narrow columns, several to a list.
        appSettings.viewFlags = 0;
        appSettings.transferMode = CMD_MOVE;
        source = openAt("D:\\SRC", 0, 0);
        target = openAt("D:\\DST", WINDOW_WIDTH + 10, 0);
    }

    static constexpr int WINDOW_WIDTH = 330;
    static constexpr int WINDOW_HEIGHT = 260;

    // A directory window placed in the MDI client.
    static HWND openAt(LPCSTR path, int x, int y, int width = WINDOW_WIDTH,
                       int height = WINDOW_HEIGHT) {
        HWND window = open(path);
        EXPECT_NE(window, 0) << path;
        MoveWindow(window, x, y, width, height, TRUE);
        runUntilIdle();
        return window;
    }

    static HWND minimized(HWND window) {
        ShowWindow(window, SW_MINIMIZE);
        runUntilIdle();
        return window;
    }

    // The user drags these entries of the source window onto the trash's icon and opens it,
    // which refreshes its list; answers that list.
    HWND trashEntries(std::initializer_list<const char*> names) const {
        selectEntries(source, names);
        drag(entryPoint(source, *names.begin()), {windowCenter(hwndTrash)});
        POINT icon = windowCenter(hwndTrash);
        doubleClickMouse(icon.x, icon.y);
        runUntilIdle();
        return listBoxOf(hwndTrash);
    }

    // The title the MDI client shows under an icon.
    static HWND iconTitleOf(HWND icon) {
        for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32];
            GetClassName(child, name, sizeof name);
            if (std::string(name) == "#32772" && GetWindow(child, GW_OWNER) == icon) return child;
        }
        return 0;
    }

    // --- Where the user points ------------------------------------------------------------

    static POINT onScreen(HWND window, POINT client) {
        ClientToScreen(window, &client);
        return client;
    }
    static POINT entryPoint(HWND window, const std::string& name) {
        int index = indexOf(window, name);
        EXPECT_GE(index, 0) << name;
        return itemOnScreen(listBoxOf(window), index);
    }
    // The header strip above a directory window's list.
    static POINT headerPoint(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        return onScreen(window, {client.right / 2, lineHeight / 2});
    }
    static POINT captionPoint(HWND window) {
        RECT rect;
        GetWindowRect(window, &rect);
        return {(rect.left + rect.right) / 2, rect.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
    }
    static POINT mdiClientPoint(int x, int y) { return onScreen(hwndMDIClient, {x, y}); }

    // --- The user's hand --------------------------------------------------------------------

    static void press(POINT point) {
        pressMouse(point.x, point.y);
        runUntilIdle();
    }
    static void moveTo(POINT point) {
        moveMouse(point.x, point.y);
        runUntilIdle();
    }
    static void release() {
        POINT point;
        GetCursorPos(&point);
        releaseMouse(point.x, point.y);
        runUntilIdle();
    }
    // From a press on the first point, over the way points, to a release on the last.
    static void drag(POINT from, std::initializer_list<POINT> way) {
        press(from);
        for (POINT point : way)
            moveTo(point);
        release();
    }

    // The cursor shown now.
    static HCURSOR shownCursor() {
        HCURSOR shown = SetCursor(0);
        SetCursor(shown);
        return shown;
    }
    static HCURSOR programCursor(LPCSTR name) {
        return LoadCursor(program_testing::PROGRAM_INSTANCE, name);
    }

    // --- What the windows list ------------------------------------------------------------

    static std::vector<std::string> listed(HWND window) {
        std::vector<std::string> names;
        auto* table = static_cast<DirEntry*>(LocalLock(entryTableOf(window)));
        auto* pool = static_cast<char*>(LocalLock(namePoolOf(window)));
        for (DWORD i = 0; table != nullptr && pool != nullptr && i < header(window).count; ++i)
            names.emplace_back(pool + table[i].nameOffset);
        LocalUnlock(entryTableOf(window));
        LocalUnlock(namePoolOf(window));
        return names;
    }
    static bool lists(HWND window, const std::string& name) { return indexOf(window, name) >= 0; }
    static LRESULT selectedCount(HWND window) {
        return SendMessage(listBoxOf(window), LB_GETSELCOUNT, 0, 0);
    }

    // A listing with its first item selected quietly: a rescan loses the selection.
    static void markListing(HWND window) { SendMessage(listBoxOf(window), LB_SETSEL, TRUE, 0); }
    static bool rescanned(HWND window) { return selectedCount(window) == 0; }

    // Sizes a window so that its list leaves a strip below its last whole row.
    static void leaveStripBelowRows(HWND window) {
        RECT list;
        GetClientRect(listBoxOf(window), &list);
        RECT rect;
        GetWindowRect(window, &rect);
        int spare = list.bottom % lineHeight;
        int grow = spare >= 4 ? 0 : lineHeight / 2 - spare;
        POINT corner{rect.left, rect.top};
        ScreenToClient(hwndMDIClient, &corner);
        MoveWindow(window, corner.x, corner.y, rect.right - rect.left,
                   rect.bottom - rect.top + grow, TRUE);
        runUntilIdle();
    }

    std::string d;
    std::string e;
    HWND source = 0;
    HWND target = 0;
};

} // namespace drag_testing

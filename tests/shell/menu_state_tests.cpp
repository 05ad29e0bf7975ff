// The menu's checks and grays: nothing until the menu first opens, then the settings as they
// were read, the include filter and the active child, brought up to date by every opening.
#include "shell/commands.h"

#include "base/command_ids.h"
#include "shell/program_fixture.h"

#include <platform/mdi.h>
#include <platform/menu.h>

#include <set>
#include <string>

namespace {

using program_testing::ProgramTest;

using Items = std::set<UINT>;

constexpr UINT WINDOW_ITEMS[] = {CMD_REFRESH, CMD_CASCADE, CMD_TILE, CMD_ARRANGE_ICONS,
                                 CMD_CLOSE_ALL};

class MenuStateTest : public ProgramTest {
  protected:
    // The user opens the View menu with Alt+V and closes it with Escape twice.
    static void openAndCloseTheMenu() {
        keyDown(VK_MENU);
        pressKey('V');
        keyUp(VK_MENU);
        pressKey(VK_ESCAPE);
        pressKey(VK_ESCAPE);
        runUntilIdle();
    }

    // The command items of the frame's menu in that state, leaving out the window list.
    static Items itemsWith(UINT state) {
        Items found;
        collect(GetMenu(hwndFrame), state, found);
        return found;
    }

    void openDirectoryWindow() {
        dos_testing::writeHostFile(driveC + "/A.TXT", "a");
        clickWindow(driveButtons[2]);
        runUntilIdle();
        ASSERT_EQ(documents().size(), 2u);
    }

  private:
    static void collect(HMENU menu, UINT state, Items& found) {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            if (const HMENU popup = GetSubMenu(menu, position)) {
                collect(popup, state, found);
                continue;
            }
            const UINT id = GetMenuItemID(menu, position);
            if (id == 0 || id >= CMD_FIRST_CHILD) continue;
            if ((GetMenuState(menu, position, MF_BYPOSITION) & state) != 0) found.insert(id);
        }
    }
};

// Nothing is checked or grayed until the menu opens (but Disk Free Space, which its window
// checks as it opens); then the menu shows what was read and the start filter, which is not
// "&All".
TEST_F(MenuStateTest, TheFirstOpeningShowsTheSettingsAsRead) {
    struct Case {
        std::string name;
        std::string settings;
        Items checkedAtStart;
        Items checked;
        Items grayed;
    };
    const Items windowItems(std::begin(WINDOW_ITEMS), std::end(WINDOW_ITEMS));
    Items unsortedGrays = windowItems; // the trash alone is open, and active
    unsortedGrays.insert(CMD_REVERSE_SORT);
    const std::vector<Case> cases = {
        {"first run",
         "",
         {},
         {CMD_INCLUDE, CMD_SORT_NONE, CMD_MOVE, CMD_ONLY_FILE_SIZES, CMD_CONFIRM_ALL,
          CMD_CONFIRM_EXITS},
         unsortedGrays},
        // The Disk Free Space window opens at start and is active.
        {"every choice made",
         "[Tralo]\r\nView=Name,Date,Size\r\nOnlyFileSizes=No\r\nReverseSort=Yes\r\n"
         "Sort=Date\r\nDiskFreeSpace=Yes\r\nMove=No\r\nAutoDisp=Yes\r\nConfirmation=First\r\n"
         "ExitConfirm=No\r\n",
         {CMD_DISK_FREE_SPACE},
         {CMD_VIEW_DATE, CMD_VIEW_SIZE, CMD_INCLUDE, CMD_SORT_DATE, CMD_REVERSE_SORT,
          CMD_DISK_FREE_SPACE, CMD_COPY, CMD_AUTO_DISPOSAL, CMD_CONFIRM_FIRST},
         {CMD_EMPTY_TRASH}},
    };
    for (const Case& test : cases) {
        endProgram();
        writeSettings(test.settings);
        ASSERT_TRUE(start()) << test.name;
        EXPECT_EQ(itemsWith(MF_CHECKED), test.checkedAtStart) << test.name;
        EXPECT_EQ(itemsWith(MF_GRAYED), Items{}) << test.name;
        openAndCloseTheMenu();
        EXPECT_EQ(itemsWith(MF_CHECKED), test.checked) << test.name;
        EXPECT_EQ(itemsWith(MF_GRAYED), test.grayed) << test.name;
    }
}

// Refresh and the Windows items act on a directory window or the Disk Free Space window,
// never on the trash, whatever else is open.
TEST_F(MenuStateTest, TheWindowItemsFollowTheActiveChild) {
    ASSERT_TRUE(start());
    openDirectoryWindow();
    const HWND directory = documents().front();
    SendMessage(hwndFrame, WM_COMMAND, CMD_DISK_FREE_SPACE, 0);
    struct Case {
        std::string name;
        HWND active;
        bool enabled;
    };
    for (const Case& test :
         {Case{"trash", hwndTrash, false}, Case{"directory", directory, true},
          Case{"trash again", hwndTrash, false}, Case{"disk free space", hwndFree, true}}) {
        SendMessage(hwndMDIClient, WM_MDIACTIVATE, test.active, 0);
        ASSERT_EQ(hwndActive, test.active) << test.name;
        openAndCloseTheMenu();
        for (UINT item : WINDOW_ITEMS) {
            EXPECT_EQ(itemsWith(MF_GRAYED).count(item) == 0, test.enabled)
                << test.name << " " << item;
        }
    }
}

// The opened menu takes commands like any other way of sending them, and shows their effect
// the next time it opens.
TEST_F(MenuStateTest, AnItemChosenInTheMenuRunsItsCommand) {
    ASSERT_TRUE(start());
    keyDown(VK_MENU);
    pressKey('O');
    keyUp(VK_MENU);
    pressKey('C'); // "&Copy"
    runUntilIdle();
    EXPECT_EQ(appSettings.transferMode, CMD_COPY);
    openAndCloseTheMenu();
    EXPECT_EQ(itemsWith(MF_CHECKED).count(CMD_COPY), 1u);
    EXPECT_EQ(itemsWith(MF_CHECKED).count(CMD_MOVE), 0u);
}

} // namespace

// The start of the program: the windows it makes and their order, what it reads, the command
// line, and its failures.
#include "shell/startup.h"

#include "base/command_ids.h"
#include "shell/program_fixture.h"

#include <platform/memory_faults.h>
#include <platform/menu.h>

#include <string>

namespace {

using program_testing::PROGRAM_INSTANCE;
using program_testing::ProgramTest;

class StartupTest : public ProgramTest {};

TEST_F(StartupTest, AFirstStartShowsTheFrameAndTheTrashIcon) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(IsWindowVisible(hwndFrame));
    EXPECT_EQ(title(hwndFrame), "Tralo");
    EXPECT_NE(GetMenu(hwndFrame), 0);
    EXPECT_TRUE(IsChild(hwndFrame, hwndMDIClient));
    EXPECT_EQ(documents(), std::vector<HWND>{hwndTrash});
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_NE(accelTable, 0);
    EXPECT_TRUE(shownBoxes.empty());

    // No settings file: its defaults; and the values that are never saved.
    EXPECT_EQ(appSettings.viewFlags, VIEW_ONLY_FILE_SIZES);
    EXPECT_EQ(appSettings.sortCommand, CMD_SORT_NONE);
    EXPECT_EQ(appSettings.confirmExits, 1);
    EXPECT_EQ(appSettings.diskFreeShown, 0);
    EXPECT_EQ(hwndFree, 0);
    EXPECT_EQ(appSettings.includeAttrMask, INCLUDE_NORMAL);
    EXPECT_EQ(appSettings.includeTypeMask, 0x70);
    EXPECT_EQ(std::string(appSettings.includePattern), "*.*");
    EXPECT_EQ(std::string(appSettings.programExtensions), "EXE COM ");
    EXPECT_EQ(appSettings.trashDirty, 0);
    EXPECT_EQ(std::string(localeSettings.sThousand), ",");
    EXPECT_EQ(std::string(localeSettings.s2359), "PM");
}

// The MDI children are numbered in the order they were made: the trash before the settings
// are read, the Disk Free Space window while they are, the command line's window last.
TEST_F(StartupTest, TheWindowsComeInTheirOrder) {
    writeSettings("[Tralo]\r\nDiskFreeSpace=Yes\r\n");
    dos_testing::makeHostDirectory(driveC + "/DOCS");
    ASSERT_TRUE(start("C:\\DOCS"));

    const std::vector<HWND> open = documents();
    ASSERT_EQ(open.size(), 3u);
    ASSERT_NE(hwndFree, 0);
    EXPECT_EQ(GetWindowWord(hwndTrash, GWW_ID), CMD_FIRST_CHILD);
    EXPECT_EQ(GetWindowWord(hwndFree, GWW_ID), CMD_FIRST_CHILD + 1);
    EXPECT_EQ(GetWindowWord(open[0], GWW_ID), CMD_FIRST_CHILD + 2);
    EXPECT_EQ(title(open[0]), "C:\\DOCS\\*.*");
    EXPECT_EQ(appSettings.diskFreeShown, 1);
}

TEST_F(StartupTest, TheCommandLineIsOnePath) {
    struct Case {
        LPCSTR commandLine;
        std::size_t windows;
        std::string title;
    };
    dos_testing::makeHostDirectory(driveC + "/A B");
    for (const Case& c :
         {Case{"", 1, ""}, Case{"C:", 2, "C:\\*.*"}, Case{"C:\\A B", 2, "C:\\A B\\*.*"}}) {
        endProgram();
        ASSERT_TRUE(start(c.commandLine)) << c.commandLine;
        const std::vector<HWND> open = documents();
        ASSERT_EQ(open.size(), c.windows) << c.commandLine;
        if (c.windows > 1) {
            EXPECT_EQ(title(open[0]), c.title) << c.commandLine;
        }
    }
}

// A command line that names no directory says what is wrong with it and opens nothing; the
// program starts all the same.
TEST_F(StartupTest, ACommandLineThatNamesNoDirectoryIsReported) {
    dos_testing::writeHostFile(driveC + "/NOTES.TXT", "n");
    dos_testing::makeHostDirectory(driveC + "/DOCS");
    struct Case {
        LPCSTR commandLine;
        std::string message;
    };
    const Case cases[] = {
        {"C:\\MISSING", "Unable to open C:\\MISSING.  No such directory"},
        {"C:\\DOCS\\MISSING\\DEEPER",
         "Unable to open C:\\DOCS\\MISSING\\DEEPER.  No such directory"},
        {"\\MISSING", "Unable to open \\MISSING.  No such directory"},
        {"C:\\NOTES.TXT", "Unable to open C:\\NOTES.TXT.  Not a directory"},
        {"C:\\NOTES.TXT\\SUB", "Unable to open C:\\NOTES.TXT\\SUB.  No such directory"},
        {"Q:\\DOCS", "Unable to open Q:\\DOCS.  No such drive"},
        {"/srv/outside every drive",
         "Unable to open /srv/outside every drive.  No drive reaches it"},
    };
    for (const Case& c : cases) {
        endProgram();
        ASSERT_TRUE(start(c.commandLine)) << c.commandLine;
        EXPECT_EQ(documents(), std::vector<HWND>{hwndTrash}) << c.commandLine;
        ASSERT_EQ(shownBoxes.size(), 1u) << c.commandLine;
        EXPECT_EQ(shownBoxes[0].name, c.message);
        EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    }
    endProgram();
    ASSERT_TRUE(start("c:\\docs"));
    EXPECT_EQ(documents().size(), 2u); // the directory is found whatever its case
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(StartupTest, ProgramExtensionsAreUpperCasedWithABlankAfterEach) {
    struct Case {
        std::string value;
        std::string extensions;
    };
    const std::string longest(79, 'x');
    for (const Case& c : {Case{"exe com pif bat", "EXE COM PIF BAT "}, Case{"Exe", "EXE "},
                          Case{"", " "}, Case{longest, std::string(78, 'X') + " "}}) {
        endProgram();
        writeWinIni("[windows]\r\nPrograms=" + c.value + "\r\n");
        ASSERT_TRUE(start());
        EXPECT_EQ(std::string(appSettings.programExtensions), c.extensions) << c.value;
    }
}

TEST_F(StartupTest, ClassesAreRegisteredOnce) {
    ASSERT_TRUE(registerWindowClasses(PROGRAM_INSTANCE));
    EXPECT_FALSE(registerWindowClasses(PROGRAM_INSTANCE));
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(StartupTest, NoFrameWithoutItsClass) {
    instanceHandle = PROGRAM_INSTANCE;
    EXPECT_FALSE(startInstance(PROGRAM_INSTANCE, "", SW_SHOWNORMAL));
    EXPECT_EQ(hwndFrame, 0);
    EXPECT_TRUE(shownBoxes.empty());
}

// The working buffer is the first local block after the trash's: failing each allocation in
// turn finds it, and then the start stops with its message before the settings are read.
TEST_F(StartupTest, NoWorkingBufferStopsBeforeTheSettings) {
    writeSettings("[Tralo]\r\nDiskFreeSpace=Yes\r\nExitConfirm=No\r\n");
    bool found = false;
    for (int n = 1; n <= 40 && !found; ++n) {
        endProgram();
        failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, n);
        const BOOL started = start();
        resetMemoryFaults();
        if (started || hwndTrash == 0 || shownBoxes.size() != 1) continue;
        found = true;
        EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
        EXPECT_EQ(shownBoxes[0].caption, "Tralo");
        EXPECT_EQ(hwndFree, 0);
        EXPECT_EQ(appSettings.sortCommand, 0) << "the settings were not read";
        EXPECT_EQ(accelTable, 0);
    }
    EXPECT_TRUE(found);
}

} // namespace

// The directory window as the user meets it: opening one for a path or a drive, its title
// and header line, the selection totals, moving through the tree by double clicks and Enter,
// starting a program, the question before a window with a selection closes, and every
// failure it reports.
#include "window_fixture.h"

#include <platform/dos_drives.h>
#include <platform/keys.h>
#include <platform/program.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

using dos_testing::hostExists;
using dos_testing::makeHostDirectory;
using dos_testing::writeHostFile;
using window_testing::ListWindowTest;

constexpr LPCSTR CLOSE_QUESTION = "Do you want to exit, while items have been selected?";

// D: holds A.TXT (10 bytes), B.TXT (20), SUB with X (5) and DEEP\Y (7), and TOOLS.EXE, a
// directory named like a program.
class DirectoryWindowTest : public ListWindowTest {
  protected:
    // The tree is complete before startProgram() runs, and a test opens its windows only
    // afterwards, so a file that a test adds must be on the drive before its open() to be in the
    // first listing.
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapListingDrive();
        makeHostDirectory(d + "/SUB/DEEP");
        writeHostFile(d + "/SUB/DEEP/Y", std::string(7, 'y'));
        makeHostDirectory(d + "/TOOLS.EXE");
        startProgram();
    }

    static LRESULT topIndex(HWND window) {
        return SendMessage(listBoxOf(window), LB_GETTOPINDEX, 0, 0);
    }

    std::string d;
};

// --- Opening -------------------------------------------------------------------------------

struct OpenCase {
    const char* path;
    const char* title;
};

TEST_F(DirectoryWindowTest, TheTitleIsTheFullUpperCaseDirectoryAndThePattern) {
    // Both calls prepare the relative cases below: "D:" gives SUB because that is the current
    // directory of D:, and "\SUB\DEEP" lands on D: because drive 4 (1 is A:) is the current drive.
    ASSERT_TRUE(DosSetCurrentDirectory("D:\\SUB"));
    ASSERT_TRUE(DosSetCurrentDrive(4));
    const OpenCase cases[] = {
        {"D:\\SUB", "D:\\SUB\\*.*"},
        {"d:\\sub\\deep\\", "D:\\SUB\\DEEP\\*.*"},
        {"D:\\", "D:\\*.*"},
        {"D:", "D:\\SUB\\*.*"}, // the drive's current directory
        {"d:", "D:\\SUB\\*.*"},
        {"\\SUB\\DEEP", "D:\\SUB\\DEEP\\*.*"}, // on the current drive
        {"D:\\NONE", "D:\\NONE\\*.*"},         // opens, and says it cannot be read
    };
    for (const OpenCase& given : cases) {
        HWND window = open(given.path);
        ASSERT_NE(window, 0) << given.path;
        EXPECT_EQ(title(window), given.title) << given.path;
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, 2 * (16 * charWidth + bitmapWidth)) << given.path;
    }
    // Only the last of the seven cases shows a message. The list of windows has the newest first,
    // so front() is the one for D:\NONE.
    EXPECT_EQ(seenTexts(), std::vector<std::string>{"Unable to list D:\\NONE.  Path not found"});
    EXPECT_EQ(header(dirWindows().front()).notListed, NOT_LISTED_UNREADABLE);
}

struct FailureCase {
    const char* path;
    const char* message;
};

TEST_F(DirectoryWindowTest, APathThatNamesNoDirectoryOpensNoWindow) {
    const FailureCase cases[] = {
        {nullptr, "Unable to create Window.  No directory"},
        {"Q:", "Unable to retrieve current directory"}, // no such drive
        {"1:", "Unable to retrieve current directory"},
    };
    for (const FailureCase& failure : cases) {
        shownBoxes.clear();
        EXPECT_EQ(open(failure.path), 0);
        ASSERT_EQ(shownBoxes.size(), 1u) << failure.message;
        EXPECT_EQ(shownBoxes[0].name, failure.message);
        EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    }
    EXPECT_TRUE(dirWindows().empty());
}

TEST_F(DirectoryWindowTest, WithoutItsPathBufferNoWindowOpens) {
    // The count is taken before the failure is armed and compared at the end: an open that gives
    // up must hand back each local block it took.
    std::size_t blocks = memoryBlocksInUse(HeapKind::Local);
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    EXPECT_EQ(open("D:\\SUB"), 0);
    EXPECT_EQ(seenTexts(),
              std::vector<std::string>{"Unable to create Window.  Not enough local heap"});
    EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), blocks);
}

TEST_F(DirectoryWindowTest, AWindowWhoseTablesCannotBeHadShowsNothing) {
    // The path buffer comes first, then the table, the pool and the header.
    for (int failing : {2, 3, 4}) {
        shownBoxes.clear();
        std::size_t blocks = memoryBlocksInUse(HeapKind::Local);
        // Counting starts here, so 2 lets the path buffer succeed and fails the table, 3 fails the
        // pool and 4 the header.
        failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, failing);
        HWND window = open("D:\\SUB");
        ASSERT_NE(window, 0) << failing;
        EXPECT_EQ(seenTexts(), std::vector<std::string>{"Out of Local Heap!"}) << failing;
        EXPECT_EQ(shownBoxes.at(0).caption, "Tralo");
        EXPECT_EQ(title(window), "D:\\SUB") << "never listed";
        for (int word : {GWW_ENTRY_TABLE, GWW_NAME_POOL, GWW_LIST_HEADER})
            EXPECT_EQ(GetWindowWord(window, word), 0) << failing;
        EXPECT_TRUE(headerShows(window, ""));
        // The window is still open here, yet the count is back where it was before open(): what
        // was allocated ahead of the failing block is freed again, the path buffer included.
        EXPECT_EQ(memoryBlocksInUse(HeapKind::Local), blocks) << "nothing kept of the tables";
        SendMessage(hwndMDIClient, WM_MDIDESTROY, window, 0);
    }
}

// --- The header line and the selection -------------------------------------------------------

TEST_F(DirectoryWindowTest, TheHeaderShowsTheTotalsAndTheSelection) {
    HWND window = open("D:\\");
    // 42 is A.TXT 10 + B.TXT 20 + SUB 12 (X 5 and DEEP\Y 7) + TOOLS.EXE 0. With nothing selected
    // the text still ends in the three blanks that separate the two halves.
    EXPECT_TRUE(headerShows(window, "4 Entries - 42 Bytes   "));

    selectEntries(window, {"A.TXT", "SUB"});
    ListHeader totals = header(window);
    EXPECT_EQ(totals.selectedCount, 2);
    EXPECT_EQ(totals.selectedBytes, 22u);
    EXPECT_TRUE(headerShows(window, "4 Entries - 42 Bytes   2 Selected - 22 Bytes"));

    // A plain click replaces the selection, so both totals must be made anew: 1 item and 20 bytes,
    // not 3 and 42.
    clickItem(listBoxOf(window), indexOf(window, "B.TXT"));
    EXPECT_TRUE(headerShows(window, "4 Entries - 42 Bytes   1 Selected - 20 Bytes"));
}

TEST_F(DirectoryWindowTest, AnEmptyListingSaysNoFilesSelected) {
    // The pattern is set before open() because the first listing uses it. It holds back
    // directories too: SUB and TOOLS.EXE do not match, and the count is 0.
    lstrcpy(appSettings.includePattern, "*.ZZZ");
    HWND window = open("D:\\");
    EXPECT_EQ(header(window).count, 0);
    EXPECT_TRUE(headerShows(window, "No Files selected"));
}

TEST_F(DirectoryWindowTest, TheParentEntryWeighsItsWholeTreeWhenSelected) {
    writeHostFile(d + "/BIG", std::string(1234567, 'z'));
    HWND window = open("D:\\SUB");
    selectEntries(window, {"..  (Parent Dir)"});
    // The parent of D:\SUB is the whole drive: 1,234,567 for BIG and the usual 42 make 1,234,609.
    // The listing itself shows 12 bytes, X and DEEP, though the parent entry is one of its 3
    // entries.
    EXPECT_EQ(header(window).selectedBytes, 1234609u);
    EXPECT_TRUE(headerShows(window, "3 Entries - 12 Bytes   1 Selected - 1,234,609 Bytes"));
}

// A total that holds a lower bound is one too, the selection's as the listing's; the
// parent-directory entry is outside the listing's total.
TEST_F(DirectoryWindowTest, TotalsThatHoldALowerBoundShowAfterAGreaterThanSign) {
    // The chain leaves the counted bytes of SUB at 12 but makes them a lower bound, so a total
    // with SUB in it carries the mark.
    dos_testing::makeUncountedChain(d + "/SUB/CHAIN");
    HWND root = open("D:\\");
    EXPECT_TRUE(headerShows(root, "4 Entries - >42 Bytes   "));
    selectEntries(root, {"A.TXT", "SUB"});
    EXPECT_TRUE(headerShows(root, "4 Entries - >42 Bytes   2 Selected - >22 Bytes"));
    clickItem(listBoxOf(root), indexOf(root, "B.TXT"));
    EXPECT_TRUE(headerShows(root, "4 Entries - >42 Bytes   1 Selected - 20 Bytes"));

    HWND deep = open("D:\\SUB\\DEEP");
    EXPECT_TRUE(headerShows(deep, "2 Entries - 7 Bytes   "));
    selectEntries(deep, {"..  (Parent Dir)"});
    // The selected parent is D:\SUB with the chain, 5 + 7 = 12 counted bytes, while the listing
    // has only Y's 7 bytes, which are exact.
    EXPECT_TRUE(headerShows(deep, "2 Entries - 7 Bytes   1 Selected - >12 Bytes"));
}

TEST_F(DirectoryWindowTest, ASelectionRepaintsOnlyTheHeaderStrip) {
    HWND window = open("D:\\");
    HWND listBox = listBoxOf(window);
    // LB_SETSEL sends the parent no notification, so the selection exists but the header does not
    // know of it yet.
    SendMessage(listBox, LB_SETSEL, TRUE, 0);
    // Clearing what was still to be painted makes sure that the update region measured below comes
    // from the notification alone.
    ValidateRect(window, nullptr);
    SendMessage(window, WM_COMMAND, LIST_BOX_ID, MAKELONG(listBox, LBN_SELCHANGE));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    RECT client;
    GetClientRect(window, &client);
    RECT strip{0, 0, client.right, lineHeight};
    EXPECT_TRUE(EqualRect(&update, &strip));
    EXPECT_EQ(header(window).selectedBytes, 10u);
}

TEST_F(DirectoryWindowTest, WithoutGlobalMemoryTheSelectionIsCountedButNotWeighed) {
    HWND window = open("D:\\");
    failNthMemoryOperation(HeapKind::Global, MemoryOperation::Allocate, 1);
    clickItem(listBoxOf(window), indexOf(window, "B.TXT"));
    EXPECT_EQ(seenTexts(),
              std::vector<std::string>{"Unable to calculate bytes selected.  Out of Global Heap"});
    // The count does not need the global block and is right; the bytes are 0, not B.TXT's 20 and
    // not a total from before.
    EXPECT_EQ(header(window).selectedCount, 1);
    EXPECT_TRUE(headerShows(window, "4 Entries - 42 Bytes   1 Selected - 0 Bytes"));
}

// --- Opening and running entries -------------------------------------------------------------

TEST_F(DirectoryWindowTest, DoubleClicksWalkDownAndUpTheTreeFromEachFirstItem) {
    // Eighty files between B.TXT and SUB make the list long enough to scroll; SUB stands behind
    // them because the list is sorted.
    for (int i = 0; i < 80; ++i)
        writeHostFile(d + "/F" + std::to_string(100 + i) + ".TXT", "f");
    HWND window = open("D:\\");
    HWND listBox = listBoxOf(window);
    SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(indexOf(window, "SUB")), 0);
    runUntilIdle();
    // Without this the checks for item 0 further down would hold even if the window never reset
    // its scroll position.
    ASSERT_GT(topIndex(window), 0);

    doubleClickEntry(window, "SUB");
    EXPECT_EQ(title(window), "D:\\SUB\\*.*");
    EXPECT_EQ(topIndex(window), 0);
    doubleClickEntry(window, "DEEP");
    EXPECT_EQ(title(window), "D:\\SUB\\DEEP\\*.*");
    doubleClickEntry(window, "..  (Parent Dir)");
    EXPECT_EQ(title(window), "D:\\SUB\\*.*");
    doubleClickEntry(window, "..  (Parent Dir)");
    EXPECT_EQ(title(window), "D:\\*.*");
    EXPECT_EQ(topIndex(window), 0) << "the parent shows from its first item, not as it was left";
    EXPECT_EQ(dirWindows().size(), 1u) << "the same window moves";
}

// The window moves even when the directory cannot be listed; its header then describes the
// empty list under the new title, not the entries and selection of the directory before. When
// the entries do not fit in memory, the message names the directory and the header says it
// was not listed, so that the empty list does not pass for an empty directory; the next
// listing that fits shows it again.
TEST_F(DirectoryWindowTest, ADirectoryThatCannotBeListedSaysSo) {
    // 200 files of one byte join X, DEEP and the parent entry, which gives the 203 entries and 12
    // + 200 = 212 bytes of the last check.
    for (int i = 0; i < 200; ++i)
        writeHostFile(d + "/SUB/F" + std::to_string(1000 + i), "f");
    HWND window = open("D:\\");
    // SUB's names outgrow the first pool at the 127th, and the pool cannot grow.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Reallocate, 1);
    doubleClickEntry(window, "SUB");
    resetMemoryFaults();

    EXPECT_EQ(seenTexts(), std::vector<std::string>{"Unable to list D:\\SUB.  Not enough memory"});
    EXPECT_EQ(shownBoxes.at(0).caption, "Tralo");
    EXPECT_EQ(title(window), "D:\\SUB\\*.*");
    EXPECT_EQ(SendMessage(listBoxOf(window), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(header(window).count, 0);
    EXPECT_EQ(header(window).selectedCount, 0);
    EXPECT_TRUE(headerShows(window, "Not listed: not enough memory"));

    EXPECT_EQ(refreshList(window, nullptr), 1);
    runUntilIdle();
    EXPECT_TRUE(headerShows(window, "203 Entries - 212 Bytes   "));
}

// A directory that cannot be read lists only its way up, and the header says it was not
// listed: a user who went there is told why, a refresh (the directory gone behind it) says it
// in the header alone. The way up leads back to a listing.
TEST_F(DirectoryWindowTest, ADirectoryThatCannotBeReadKeepsItsWayUp) {
    makeHostDirectory(d + "/SUB/LOCKED");
    writeHostFile(d + "/SUB/LOCKED/SECRET", "s");
    ::chmod((d + "/SUB/LOCKED").c_str(), 0311); // enterable, not listable
    // All three must hold: a count of 1 alone could be another entry, and the parent entry alone
    // would look like a readable empty directory.
    auto onlyTheWayUp = [](HWND window) {
        return SendMessage(listBoxOf(window), LB_GETCOUNT, 0, 0) == 1 &&
               indexOf(window, "..  (Parent Dir)") == 0 &&
               headerShows(window, "Not listed: cannot be read");
    };
    // Permission bits do not stop the superuser, so this part runs as an ordinary user; the
    // optional is empty when that is not possible.
    std::optional<bool> passed = dos_testing::runUnprivileged([&] {
        HWND window = open("D:\\SUB");
        doubleClickEntry(window, "LOCKED");
        EXPECT_EQ(seenTexts(),
                  std::vector<std::string>{"Unable to list D:\\SUB\\LOCKED.  Access denied"});
        EXPECT_EQ(title(window), "D:\\SUB\\LOCKED\\*.*");
        EXPECT_TRUE(onlyTheWayUp(window));
        doubleClickEntry(window, "..  (Parent Dir)");
        EXPECT_EQ(title(window), "D:\\SUB\\*.*");
        EXPECT_GE(indexOf(window, "LOCKED"), 0);
        // The outcome travels back as the return value, so a failed EXPECT in here also fails the
        // test at EXPECT_TRUE(*passed).
        return !HasFailure();
    });
    ASSERT_TRUE(passed.has_value()) << "cannot run as an ordinary user here";
    EXPECT_TRUE(*passed);

    makeHostDirectory(d + "/SUB/GOING");
    // The window opens while the directory still exists, so its removal is first noticed by the
    // refresh.
    HWND window = open("D:\\SUB\\GOING");
    ::rmdir((d + "/SUB/GOING").c_str());
    EXPECT_EQ(refreshList(window, nullptr), 1);
    runUntilIdle();
    EXPECT_TRUE(seenTexts().empty());
    EXPECT_TRUE(onlyTheWayUp(window));
}

TEST_F(DirectoryWindowTest, ThePatternStaysWhileTheWindowMoves) {
    lstrcpy(appSettings.includePattern, "D*");
    HWND window = open("D:\\SUB");
    EXPECT_EQ(title(window), "D:\\SUB\\D*");
    doubleClickEntry(window, "DEEP");
    EXPECT_EQ(title(window), "D:\\SUB\\DEEP\\D*");
}

TEST_F(DirectoryWindowTest, ADirectoryNamedLikeAProgramOpens) {
    HWND window = open("D:\\");
    doubleClickEntry(window, "TOOLS.EXE");
    EXPECT_EQ(title(window), "D:\\TOOLS.EXE\\*.*");
}

TEST_F(DirectoryWindowTest, EnterOpensTheLowestSelectedItem) {
    HWND window = open("D:\\SUB");
    pressKey(VK_RETURN);
    runUntilIdle();
    EXPECT_EQ(title(window), "D:\\SUB\\*.*") << "nothing selected, nothing opened";

    // The list is sorted, so DEEP comes before X. Although X is named first here, the place in the
    // list decides which one Enter opens.
    selectEntries(window, {"X", "DEEP"});
    ASSERT_EQ(GetFocus(), listBoxOf(window));
    pressKey(VK_RETURN);
    runUntilIdle();
    EXPECT_EQ(title(window), "D:\\SUB\\DEEP\\*.*");
}

TEST_F(DirectoryWindowTest, ADoubleClickOnAProgramStartsIt) {
    std::string script = d + "/MARK.EXE";
    // The script writes to marker.tmp and then renames it: marker appears with its text already
    // complete, and the wait below cannot read it half written.
    writeHostFile(script, "#!/bin/sh\necho started > \"$(dirname \"$0\")/marker.tmp\"\n"
                          "mv \"$(dirname \"$0\")/marker.tmp\" \"$(dirname \"$0\")/marker\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    HWND window = open("D:\\");
    doubleClickEntry(window, "A.TXT"); // a plain file does nothing
    doubleClickEntry(window, "MARK.EXE");

    std::string marker = d + "/marker";
    // The program runs on its own beside the test, so the marker is waited for: at most 1000 * 10
    // ms, about ten seconds.
    for (int attempt = 0; attempt < 1000 && !hostExists(marker); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dos_testing::readHostFile(marker), "started\n");
    EXPECT_EQ(title(window), "D:\\*.*");
    EXPECT_TRUE(shownBoxes.empty());
}

// What the host cannot run says so, naming the program and why; the window stays where it is.
TEST_F(DirectoryWindowTest, AProgramThatDoesNotStartIsReported) {
    std::string dosProgram = d + "/GAME.EXE";
    // The length 8 is given because the bytes include zeros; without it the string would end at
    // the first one.
    writeHostFile(dosProgram, std::string("MZ\x90\x00\x03\x00\x00\x00", 8) + "DOS code");
    // Execute permission is granted so that the refusal comes from the content; PLAIN.COM covers
    // the missing permission, with the same message.
    ASSERT_EQ(::chmod(dosProgram.c_str(), 0700), 0);
    writeHostFile(d + "/PLAIN.COM", "not marked as runnable"); // no execute permission
    writeHostFile(d + "/GONE.EXE", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((d + "/GONE.EXE").c_str(), 0700), 0);
    HWND window = open("D:\\");
    ::unlink((d + "/GONE.EXE").c_str()); // behind the listing's back

    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"GAME.EXE", "Unable to start D:\\GAME.EXE.  It is not a program this system can run"},
        {"PLAIN.COM", "Unable to start D:\\PLAIN.COM.  It is not a program this system can run"},
        {"GONE.EXE", "Unable to start D:\\GONE.EXE.  File not found"},
    };
    for (const Case& c : cases) {
        shownBoxes.clear();
        doubleClickEntry(window, c.name);
        ASSERT_EQ(shownBoxes.size(), 1u) << c.name;
        EXPECT_EQ(shownBoxes[0].name, c.message);
        EXPECT_EQ(shownBoxes[0].caption, "Tralo");
        EXPECT_EQ(title(window), "D:\\*.*");
    }
}

// --- Closing -------------------------------------------------------------------------------

struct CloseCase {
    bool selection;
    WORD confirmExits;
    // Queued in each case, asked or not, so a question that should not come would meet IDNO and
    // keep the window open.
    int answer;
    bool asked;
    bool closes;
};

TEST_F(DirectoryWindowTest, AWindowWithASelectionAsksBeforeItCloses) {
    const CloseCase cases[] = {
        {true, 1, IDNO, true, false},
        {true, 1, IDYES, true, true},
        {false, 1, IDNO, false, true},
        {true, 0, IDNO, false, true},
    };
    for (const CloseCase& close : cases) {
        shownBoxes.clear();
        appSettings.confirmExits = close.confirmExits;
        HWND window = open("D:\\");
        if (close.selection) selectEntries(window, {"A.TXT"});
        answerNext(close.answer);
        SendMessage(window, WM_CLOSE, 0, 0);
        runUntilIdle();
        EXPECT_EQ(IsWindow(window) == FALSE, close.closes) << close.answer;
        ASSERT_EQ(shownBoxes.size(), close.asked ? 1u : 0u);
        if (close.asked) {
            EXPECT_EQ(shownBoxes[0].name, CLOSE_QUESTION);
            // The caption is the program's name and the window's title, so the user sees which
            // window asks.
            EXPECT_EQ(shownBoxes[0].caption, "Tralo - D:\\*.*");
        }
        // An answer that no question used up would otherwise be given to the next case.
        answers.clear();
        if (IsWindow(window)) SendMessage(hwndMDIClient, WM_MDIDESTROY, window, 0);
    }
}

TEST_F(DirectoryWindowTest, TheSessionEndsOnlyWhenTheUserLetsTheWindowGo) {
    HWND window = open("D:\\");
    selectEntries(window, {"A.TXT"});
    // The answers are used in order: No makes the first query return 0, which refuses the end of
    // the session, and Yes lets the second one pass.
    answerNext(IDNO);
    answerNext(IDYES);
    EXPECT_EQ(SendMessage(window, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_NE(SendMessage(window, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window)) << "the question alone closes nothing";
}

TEST_F(DirectoryWindowTest, WithoutRoomForTheCaptionTheWindowClosesUnasked) {
    HWND window = open("D:\\");
    selectEntries(window, {"A.TXT"});
    // The failure is armed after the selection, so it hits the first local block that closing asks
    // for, the caption's. Closing then goes on without the question.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    SendMessage(window, WM_CLOSE, 0, 0);
    runUntilIdle();
    EXPECT_EQ(seenTexts(), std::vector<std::string>{"Out of Local Heap!"});
    EXPECT_EQ(shownBoxes.at(0).caption, "Tralo");
    EXPECT_FALSE(IsWindow(window));
}

// --- Activation ----------------------------------------------------------------------------

TEST_F(DirectoryWindowTest, TheActiveWindowAndItsListFollowActivation) {
    HWND first = open("D:\\");
    HWND second = open("D:\\SUB");
    EXPECT_EQ(hwndActive, second);
    EXPECT_EQ(hwndActiveList, listBoxOf(second));
    // One activation must move hwndActive, hwndActiveList and the focus together, from the second
    // window to the first.
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, first, 0);
    EXPECT_EQ(hwndActive, first);
    EXPECT_EQ(hwndActiveList, listBoxOf(first));
    EXPECT_EQ(GetFocus(), listBoxOf(first));
}

// --- Screenshot ----------------------------------------------------------------------------

TEST_F(DirectoryWindowTest, ScreenshotOfTwoWindowsWithColumnsAndASelection) {
    writeHostFile(d + "/README.DOC", std::string(123456, 'r'));
    writeHostFile(d + "/SETUP.EXE", std::string(45678, 's'));
    HWND root = open("D:\\");
    HWND sub = open("D:\\SUB");
    SendMessage(hwndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    runUntilIdle();
    selectEntries(root, {"README.DOC", "SETUP.EXE"});
    // 42 + 123,456 + 45,678 = 169,176 for the listing, and 169,134 for the two selected files
    // without the 42.
    EXPECT_TRUE(headerShows(root, "6 Entries - 169,176 Bytes   2 Selected - 169,134 Bytes"));
    EXPECT_TRUE(headerShows(sub, "3 Entries - 12 Bytes   "));
    saveScreenshot("tralo-directory-windows.png");
}

} // namespace

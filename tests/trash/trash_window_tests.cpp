// The trash window as the user meets it: the waste basket it draws as its icon, empty or
// full, on a bright or a dark workspace; the rule that it opens only while it holds entries;
// the open trash with its header, its one column and its width limit; and that no close
// takes it away.
#include "dirwin/window_fixture.h"

#include "dragdrop/trash_drop.h"
#include "trash/trash_list.h"

#include <platform/keys.h>
#include <platform/menu.h>

namespace {

using dos_testing::writeHostFile;
using window_testing::ListWindowTest;
using window_testing::Pixels;

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr LPCSTR EMPTY_QUESTION = "Do you want to delete the items in the trash?";

// A directory window lists D:, which holds A.TXT (10 bytes), B.TXT (20) and SUB with X (5).
class TrashWindowTest : public ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapListingDrive();
        startProgram();
        listing = open("D:\\");
        ASSERT_NE(listing, 0);
    }

    void TearDown() override {
        if (savedWorkspace != CLR_INVALID) useWorkspaceColour(savedWorkspace);
        ListWindowTest::TearDown();
    }

    // The user drops these entries of the listing on the trash.
    void trash(std::initializer_list<const char*> names) {
        selectEntries(listing, names);
        dropSelectionOnTrash(listBoxOf(listing), hwndTrash);
        refreshList(listing, nullptr);
        runUntilIdle();
    }

    void useWorkspaceColour(COLORREF colour) {
        if (savedWorkspace == CLR_INVALID) savedWorkspace = GetSysColor(COLOR_APPWORKSPACE);
        const int index = COLOR_APPWORKSPACE;
        SetSysColors(1, &index, &colour);
        SendMessage(hwndFrame, WM_SYSCOLORCHANGE, 0, 0);
        InvalidateRect(hwndTrash, nullptr, TRUE);
        runUntilIdle();
    }

    static RECT clientOf(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        return client;
    }

    // The icon as it should look: the picture stretched over the icon, its white pixels in
    // the workspace colour, its black ones black on a bright workspace and in the inverse of
    // the workspace colour on a dark one.
    static Pixels expectedIcon(LPCSTR picture) {
        RECT icon = clientOf(hwndTrash);
        HDC screen = GetDC(hwndFrame);
        HDC source = CreateCompatibleDC(screen);
        HDC canvas = CreateCompatibleDC(screen);
        HBITMAP bitmap = LoadBitmap(instanceHandle, picture);
        HBITMAP stretched = CreateCompatibleBitmap(screen, icon.right, icon.bottom);
        ReleaseDC(hwndFrame, screen);
        HGDIOBJ previousSource = SelectObject(source, bitmap);
        HGDIOBJ previousCanvas = SelectObject(canvas, stretched);
        StretchBlt(canvas, 0, 0, icon.right, icon.bottom, source, 0, 0, 32, 32, SRCCOPY);

        COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
        bool bright = GetRValue(workspace) + GetGValue(workspace) + GetBValue(workspace) >= 100;
        COLORREF ink = bright ? BLACK : workspace ^ WHITE;
        Pixels pixels;
        for (int y = 0; y < icon.bottom; ++y) {
            for (int x = 0; x < icon.right; ++x)
                pixels.push_back(GetPixel(canvas, x, y) == WHITE ? workspace : ink);
        }
        SelectObject(source, previousSource);
        SelectObject(canvas, previousCanvas);
        DeleteObject(bitmap);
        DeleteObject(stretched);
        DeleteDC(source);
        DeleteDC(canvas);
        return pixels;
    }

    // Whether the name column of an item of the open trash shows exactly that path.
    static bool showsPath(int index, const std::string& path) {
        HWND list = listBoxOf(hwndTrash);
        RECT names = itemRect(list, index);
        names.left += bitmapWidth;
        names.right = names.left + header(hwndTrash).nameWidth;
        return clientPixels(list, names) ==
               renderedTexts(names, {{path, names.left, names.top + 2, TA_LEFT}});
    }

    static Pixels shownIcon() { return clientPixels(hwndTrash, clientOf(hwndTrash)); }

    static void doubleClickIcon() {
        POINT middle = windowCenter(hwndTrash);
        doubleClickMouse(middle.x, middle.y);
        runUntilIdle();
    }

    std::string d;
    HWND listing = 0;
    COLORREF savedWorkspace = CLR_INVALID;
};

TEST_F(TrashWindowTest, TheTrashStartsAsAnIconWithoutClose) {
    EXPECT_TRUE(IsWindow(hwndTrash));
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_EQ(title(hwndTrash), "Trash");
    // Restore, Move, Size, Minimize, Maximize, a separator and Next.
    HMENU menu = GetSystemMenu(hwndTrash, FALSE);
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    EXPECT_EQ(GetMenuItemID(menu, 4), SC_MAXIMIZE);
    EXPECT_EQ(GetMenuItemID(menu, 5), 0u) << "a separator";
    EXPECT_EQ(GetMenuItemID(menu, 6), SC_NEXTWINDOW);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(TrashWindowTest, TheIconShowsTheFullBasketWhileTheTrashHoldsEntries) {
    EXPECT_EQ(shownIcon(), expectedIcon("Rm"));
    ASSERT_NE(expectedIcon("Rm"), expectedIcon("RmF"));

    trash({"A.TXT"});
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_EQ(shownIcon(), expectedIcon("RmF"));

    answerNext(IDYES);
    EXPECT_EQ(emptyTrash(hwndTrash), 0);
    runUntilIdle();
    EXPECT_EQ(shownIcon(), expectedIcon("Rm"));
}

struct WorkspaceCase {
    COLORREF colour;
    bool blackStaysBlack;
};

TEST_F(TrashWindowTest, OnADarkWorkspaceTheBasketIsDrawnInTheInverseColour) {
    const WorkspaceCase cases[] = {
        {RGB(33, 33, 33), false},   // red, green and blue add up to 99
        {RGB(34, 33, 33), true},    // 100
        {RGB(0, 0, 128), true},     // 128
        {RGB(0, 0, 0), false},      // black, the darkest
        {RGB(255, 255, 255), true}, // white, the brightest
    };
    trash({"A.TXT"});
    for (const WorkspaceCase& given : cases) {
        useWorkspaceColour(given.colour);
        Pixels shown = shownIcon();
        EXPECT_EQ(shown, expectedIcon("RmF")) << std::hex << given.colour;
        COLORREF ink = given.blackStaysBlack ? BLACK : given.colour ^ WHITE;
        EXPECT_NE(std::find(shown.begin(), shown.end(), ink), shown.end()) << given.colour;
        EXPECT_NE(std::find(shown.begin(), shown.end(), given.colour), shown.end());
    }
}

TEST_F(TrashWindowTest, AnEmptyTrashRefusesToOpen) {
    doubleClickIcon();
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_EQ(SendMessage(hwndTrash, WM_QUERYOPEN, 0, 0), 0);
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(TrashWindowTest, WithEntriesTheTrashOpensOnItsSortedList) {
    trash({"SUB", "B.TXT", "A.TXT"});
    doubleClickIcon();
    ASSERT_FALSE(IsIconic(hwndTrash));
    EXPECT_EQ(hwndActive, hwndTrash);
    EXPECT_EQ(hwndActiveList, listBoxOf(hwndTrash));

    // The restored trash sits in the bottom-left corner of the MDI client, its client area
    // a header and three items high, its frame around that.
    RECT size{0, 0, 20 * charWidth + bitmapWidth, 4 * lineHeight};
    AdjustWindowRect(&size, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, FALSE);
    RECT place;
    GetWindowRect(hwndTrash, &place);
    POINT corner{place.left, place.bottom};
    ScreenToClient(hwndMDIClient, &corner);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, clientOf(hwndMDIClient).bottom);
    EXPECT_EQ(place.right - place.left, size.right - size.left);
    EXPECT_EQ(place.bottom - place.top, size.bottom - size.top);
    EXPECT_EQ(clientOf(hwndTrash).bottom, 4 * lineHeight);

    HWND list = listBoxOf(hwndTrash);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(indexOf(hwndTrash, "D:\\A.TXT"), 0);
    EXPECT_EQ(indexOf(hwndTrash, "D:\\B.TXT"), 1);
    EXPECT_EQ(indexOf(hwndTrash, "D:\\SUB"), 2);
    EXPECT_TRUE(headerShows(hwndTrash, "3 Entries - 35 Bytes   "));

    // Its items are drawn from its own tables: the full paths.
    EXPECT_TRUE(showsPath(0, "D:\\A.TXT"));
    EXPECT_TRUE(showsPath(1, "D:\\B.TXT"));
}

TEST_F(TrashWindowTest, AnAccentedPathIsDrawnInTheWindowsCharacterSet) {
    writeHostFile(d + "/\u00c9T\u00c9.TXT", "summer");
    refreshList(listing, nullptr);
    runUntilIdle();
    trash({"\xc9T\xc9.TXT"}); // as the listing shows it, in the Windows character set
    doubleClickIcon();
    ASSERT_FALSE(IsIconic(hwndTrash));
    EXPECT_TRUE(showsPath(0, "D:\\\xc9T\xc9.TXT"));
}

TEST_F(TrashWindowTest, TheOpenTrashShowsItsSelectionAndOpensNothing) {
    trash({"A.TXT", "B.TXT"});
    doubleClickIcon();
    HWND list = listBoxOf(hwndTrash);
    clickItem(list, 1);
    EXPECT_TRUE(headerShows(hwndTrash, "2 Entries - 30 Bytes   1 Selected - 20 Bytes"));
    ListHeader totals = header(hwndTrash);
    EXPECT_EQ(totals.selectedCount, 1);
    EXPECT_EQ(totals.selectedBytes, 20u);

    doubleClickItem(list, 0);
    pressKey(VK_RETURN);
    runUntilIdle();
    EXPECT_FALSE(IsIconic(hwndTrash));
    EXPECT_EQ(title(hwndTrash), "Trash");
    EXPECT_EQ(dirWindows().size(), 1u);
    EXPECT_TRUE(shownBoxes.empty());
}

// The right edge of the open trash's frame, dragged far to the right.
void dragTrashWider() {
    RECT before;
    GetWindowRect(hwndTrash, &before);
    int y = (before.top + before.bottom) / 2;
    moveMouse(before.right - 1, y);
    pressMouse(before.right - 1, y);
    moveMouse(before.right + 200, y);
    moveMouse(before.right + 400, y);
    releaseMouse(before.right + 400, y);
    runUntilIdle();
}

int widthOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

struct TrashedFile {
    std::string directory; // below D:
    std::string name;
};

// Dragged wider, the open trash stops where it shows its whole path and its whole header with
// the selection, whether the path is short or long; it never gets narrower than it opened.
TEST_F(TrashWindowTest, TheOpenTrashWidensToItsWidestPathAndItsHeader) {
    const TrashedFile cases[] = {
        {"", "A.TXT"},
        {"SUB\\LONGNAME\\DEEPERDR\\EVENMORE\\ANDAGAIN\\FURTHER", "FILENAME.TXT"},
    };
    appSettings.viewFlags = 0; // names alone: nothing beside the paths
    std::string hostPath = d;
    for (const char* part : {"LONGNAME", "DEEPERDR", "EVENMORE", "ANDAGAIN", "FURTHER"}) {
        hostPath += std::string(hostPath == d ? "/SUB/" : "/") + part;
        dos_testing::makeHostDirectory(hostPath);
    }
    writeHostFile(hostPath + "/FILENAME.TXT", "1234567890");
    for (const TrashedFile& file : cases) {
        const std::string directory = "D:\\" + file.directory;
        listing = open(directory.c_str());
        ASSERT_NE(listing, 0) << directory;
        trash({file.name.c_str()});
        doubleClickIcon();
        ASSERT_FALSE(IsIconic(hwndTrash));
        const int opened = widthOf(hwndTrash);
        dragTrashWider();
        EXPECT_GE(widthOf(hwndTrash), opened) << file.name;
        const std::string path = directory + (file.directory.empty() ? "" : "\\") + file.name;
        EXPECT_TRUE(showsPath(0, path)) << path;

        clickItem(listBoxOf(hwndTrash), 0);
        runUntilIdle();
        const std::string totals = "1 Entries - 10 Bytes   1 Selected - 10 Bytes";
        EXPECT_TRUE(headerShows(hwndTrash, totals)) << path;
        HDC dc = GetDC(hwndTrash);
        const int totalsEnd =
            charWidth + LOWORD(GetTextExtent(dc, totals.c_str(), static_cast<int>(totals.size())));
        ReleaseDC(hwndTrash, dc);
        EXPECT_LE(totalsEnd, clientOf(hwndTrash).right) << path;

        answerNext(IDYES);
        emptyTrash(hwndTrash);
        runUntilIdle();
        ASSERT_TRUE(IsIconic(hwndTrash));
    }
}

TEST_F(TrashWindowTest, ClosingTheTrashLeavesItAnIcon) {
    trash({"A.TXT"});
    doubleClickIcon();
    answerNext(IDCANCEL);
    SendMessage(hwndTrash, WM_CLOSE, 0, 0);
    runUntilIdle();
    EXPECT_FALSE(IsIconic(hwndTrash)) << "Cancel keeps it as it was";

    answerNext(IDNO);
    SendMessage(hwndTrash, WM_CLOSE, 0, 0);
    runUntilIdle();
    EXPECT_EQ(seenTexts(), (std::vector<std::string>{EMPTY_QUESTION, EMPTY_QUESTION}));
    ASSERT_TRUE(IsWindow(hwndTrash));
    EXPECT_TRUE(IsIconic(hwndTrash));
    EXPECT_EQ(header(hwndTrash).count, 1) << "No keeps the entries";
}

TEST_F(TrashWindowTest, ScreenshotsOfTheBasketsAndTheOpenTrash) {
    saveScreenshot("tralo-trash-empty.png");
    trash({"A.TXT", "SUB"});
    EXPECT_EQ(shownIcon(), expectedIcon("RmF"));
    saveScreenshot("tralo-trash-full.png");
    doubleClickIcon();
    clickItem(listBoxOf(hwndTrash), 0);
    EXPECT_TRUE(headerShows(hwndTrash, "2 Entries - 15 Bytes   1 Selected - 10 Bytes"));
    saveScreenshot("tralo-trash-open.png");
}

// The trash is made even when its blocks cannot be: it stays an icon that never opens.
class TrashWithoutBlocksTest : public ListWindowTest {};

TEST_F(TrashWithoutBlocksTest, TheTrashStaysAnIconThatNeverOpens) {
    // The trash's EntryTable is the program's first local block.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Allocate, 1);
    ASSERT_TRUE(start());
    ASSERT_FALSE(shownBoxes.empty());
    EXPECT_EQ(shownBoxes[0].name, "Out of Local Heap!");
    EXPECT_EQ(shownBoxes[0].caption, "Tralo");
    ASSERT_TRUE(IsWindow(hwndTrash));
    for (int word : {GWW_ENTRY_TABLE, GWW_NAME_POOL, GWW_LIST_HEADER})
        EXPECT_EQ(GetWindowWord(hwndTrash, word), 0);

    shownBoxes.clear();
    EXPECT_EQ(SendMessage(hwndTrash, WM_QUERYOPEN, 0, 0), 0);
    EXPECT_EQ(seenTexts(), std::vector<std::string>{"Unable to lock memory"});
    EXPECT_TRUE(IsIconic(hwndTrash));
}

} // namespace

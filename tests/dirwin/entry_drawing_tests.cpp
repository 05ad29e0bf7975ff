// Drawing one entry: the date and time texts for every iDate and iTime, the picture and the
// columns of an item as the last scan laid them out, and the inversion of a selected item
// however often its selection changes.
#include "window_fixture.h"

#include "dirwin/entry_drawing.h"

#include <sys/stat.h>

#include <ctime>

namespace {

using dos_testing::makeHostDirectory;
using dos_testing::writeHostFile;
using window_testing::ListWindowTest;
using window_testing::Pixels;
using window_testing::PlacedText;

constexpr COLORREF WHITE = RGB(255, 255, 255);

// Packs a date as DOS does: years since 1980 from bit 9 up, the month in bits 5 to 8, the day in
// bits 0 to 4. 5 March 1993 gives 13 << 9 | 3 << 5 | 5 = 6757. The year must lie in 1980 to 2107
// to fit the seven bits.
WORD dosDate(int year, int month, int day) {
    return static_cast<WORD>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are kept in steps of two, so an odd second is lost: 58 becomes 29. 14:07 gives 14 << 11
// | 7 << 5 = 28896.
WORD dosTime(int hours, int minutes, int seconds = 0) {
    return static_cast<WORD>((hours << 11) | (minutes << 5) | (seconds / 2));
}

// --- The texts -----------------------------------------------------------------------------

class EntryTextTest : public testing::Test {
  protected:
    // localeSettings is shared with the code under test, so each test changes it directly and
    // TearDown() puts the copy back.
    void SetUp() override { saved = localeSettings; }
    void TearDown() override { localeSettings = saved; }

    static void useLocale(int iDate, int iTime, LPCSTR sDate, LPCSTR sTime, LPCSTR s1159,
                          LPCSTR s2359) {
        localeSettings.iDate = static_cast<std::int16_t>(iDate);
        localeSettings.iTime = static_cast<std::int16_t>(iTime);
        lstrcpy(localeSettings.sDate, sDate);
        lstrcpy(localeSettings.sTime, sTime);
        lstrcpy(localeSettings.s1159, s1159);
        lstrcpy(localeSettings.s2359, s2359);
    }

    LocaleSettings saved{};
};

struct DateCase {
    int iDate;
    LPCSTR sDate;
    WORD date;
    LPCSTR text;
};

TEST_F(EntryTextTest, TheDateFollowsTheOrderAndSeparatorOfTheLocale) {
    // A leading month or day under 10 gets a blank, the parts after it a zero, and the year shows
    // its last two digits, so 2000 is 00. Three blanks end each text.
    const DateCase cases[] = {
        {0, "/", dosDate(1993, 3, 5), " 3/05/93   "},
        {1, "/", dosDate(1993, 3, 5), " 5/03/93   "},
        {2, "/", dosDate(1993, 3, 5), "93/03/05   "},
        {7, "/", dosDate(1993, 3, 5), " 3/05/93   "}, // any other order: month first
        {-1, "/", dosDate(1993, 3, 5), " 3/05/93   "},
        {1, ".", dosDate(2000, 12, 31), "31.12.00   "},
        {0, "-", dosDate(1999, 1, 2), " 1-02-99   "},
        {2, "", dosDate(2044, 7, 4), "440704   "},
        {0, "/", dosDate(1980, 1, 1), " 1/01/80   "},
    };
    for (const DateCase& given : cases) {
        useLocale(given.iDate, 0, given.sDate, ":", "AM", "PM");
        char text[ENTRY_TEXT_SIZE];
        formatEntryDate(given.date, text);
        EXPECT_STREQ(text, given.text) << given.iDate << " " << given.date;
    }
}

struct TimeCase {
    int iTime;
    LPCSTR sTime;
    LPCSTR s2359;
    WORD time;
    LPCSTR text;
};

TEST_F(EntryTextTest, TheTimeIsOnATwentyFourOrTwelveHourClock) {
    // On the 12-hour clock hour 0 and hour 12 both show as 12, and s1159 or s2359 tells them
    // apart; the 24-hour clock leaves the suffix out, so "PM" does not show after 14:07. The hour
    // is filled with a blank, the minutes with a zero.
    const TimeCase cases[] = {
        {0, ":", "PM", dosTime(14, 7), " 2:07 PM"},
        {1, ":", "PM", dosTime(14, 7), "14:07 "},
        {1, ":", "PM", dosTime(0, 5, 58), " 0:05 "}, // seconds are not shown
        {0, ":", "PM", dosTime(0, 0), "12:00 AM"},   // midnight
        {0, ":", "PM", dosTime(12, 0), "12:00 PM"},  // noon
        {0, ":", "PM", dosTime(11, 59), "11:59 AM"},
        {2, ".", "", dosTime(23, 30), "11.30 "}, // any other clock: 12 hours
        {1, ".", "PM", dosTime(23, 59), "23.59 "},
    };
    for (const TimeCase& given : cases) {
        useLocale(0, given.iTime, "/", given.sTime, "AM", given.s2359);
        char text[ENTRY_TEXT_SIZE];
        formatEntryTime(given.time, text);
        EXPECT_STREQ(text, given.text) << given.iTime << " " << given.time;
    }
}

// --- The items -------------------------------------------------------------------------------

// The columns of one item as the user should see them; an empty text is not drawn.
struct ItemTexts {
    std::string name;
    std::string size;
    std::string date;
    std::string time;
};

// D: holds A.TXT (1,234,567 bytes), RUN.EXE (10), SUB with X (5 bytes) and TOOLS.EXE, a
// directory named like a program; all changed on 5 March 1993 at 14:07.
class EntryDrawingTest : public ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapDrive('D');
        writeHostFile(d + "/A.TXT", std::string(1234567, 'a'));
        writeHostFile(d + "/RUN.EXE", std::string(10, 'r'));
        makeHostDirectory(d + "/SUB");
        writeHostFile(d + "/SUB/X", std::string(5, 'x'));
        makeHostDirectory(d + "/TOOLS.EXE");
        // The times are set only after all the files exist, because creating X in SUB changes the
        // time of SUB itself.
        for (const char* name : {"A.TXT", "RUN.EXE", "SUB/X", "SUB", "TOOLS.EXE"})
            setHostTime(d + "/" + name, 1993, 3, 5, 14, 7);
        startProgram();
        window = open("D:\\");
        ASSERT_NE(window, 0);
        // Wide enough for the whole of every item.
        SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, window, 0);
        runUntilIdle();
        listBox = listBoxOf(window);
    }

    // The texts of an item, placed as the layout of the last scan says.
    std::vector<PlacedText> placed(int index, const ItemTexts& texts) const {
        // The widths and flags come from the list's header and not from appSettings, so the
        // expectation follows the last scan just as the items should.
        ListHeader layout = header(window);
        RECT item = itemRect(listBox, index);
        int top = item.top + 2;
        int x = item.left + bitmapWidth;
        std::vector<PlacedText> result{{texts.name, x, top, TA_LEFT}};
        x += layout.nameWidth;
        if ((layout.viewFlags & VIEW_SIZE) != 0) {
            // x moves to the right end of the column first; the text is then right-aligned one
            // charWidth before it, which keeps the columns apart.
            x += layout.sizeWidth;
            result.push_back({texts.size, x - charWidth, top, TA_RIGHT});
        }
        if ((layout.viewFlags & VIEW_DATE) != 0) {
            x += layout.dateWidth;
            // The date and the time share one column. The date ends 9 * charWidth before its right
            // end and the time 1 * charWidth before it, which leaves 8 * charWidth for a time such
            // as " 2:07 PM".
            result.push_back({texts.date, x - 9 * charWidth, top, TA_RIGHT});
            result.push_back({texts.time, x - charWidth, top, TA_RIGHT});
        }
        return result;
    }

    // What the item shows right of its picture.
    Pixels shownTexts(int index) const { return clientPixels(listBox, textArea(index)); }
    Pixels expectedTexts(int index, const ItemTexts& texts) const {
        return renderedTexts(textArea(index), placed(index, texts));
    }
    RECT textArea(int index) const {
        RECT item = itemRect(listBox, index);
        item.left += bitmapWidth;
        return item;
    }

    // What the item's picture shows, and the picture stretched as an item shows it.
    Pixels shownPicture(int index) const {
        RECT item = itemRect(listBox, index);
        return clientPixels(
            listBox, {item.left, item.top, item.left + bitmapWidth, item.top + bitmapHeight});
    }
    static Pixels stretchedPicture(HBITMAP picture) {
        HDC screen = GetDC(hwndFrame);
        HDC memory = CreateCompatibleDC(screen);
        // The canvas is made to match the screen, since a new memory context starts with a
        // monochrome bitmap and one made to match that would lose the colours.
        HBITMAP canvas = CreateCompatibleBitmap(screen, bitmapWidth, bitmapHeight);
        ReleaseDC(hwndFrame, screen);
        HGDIOBJ previous = SelectObject(memory, canvas);
        // The picture goes through itemMemDC, the program's own context, as a bitmap can be
        // selected into only one context at a time; it stays selected there afterwards.
        SelectObject(itemMemDC, picture);
        StretchBlt(memory, 0, 0, bitmapWidth, bitmapHeight, itemMemDC, 0, 0, bitmapSourceWidth,
                   bitmapSourceHeight, SRCCOPY);
        Pixels pixels;
        for (int y = 0; y < bitmapHeight; ++y) {
            for (int x = 0; x < bitmapWidth; ++x)
                pixels.push_back(GetPixel(memory, x, y));
        }
        SelectObject(memory, previous);
        DeleteObject(canvas);
        DeleteDC(memory);
        return pixels;
    }

    // Asks the window to draw an item in the list box's context, as the list box would.
    void draw(int index, UINT action, bool selected, int shift = 0) const {
        RECT item = itemRect(listBox, index);
        OffsetRect(&item, -shift, 0);
        HDC dc = GetDC(listBox);
        DRAWITEMSTRUCT record{ODT_LISTBOX,
                              LIST_BOX_ID,
                              index,
                              action,
                              selected ? ODS_SELECTED : 0u,
                              listBox,
                              dc,
                              item,
                              static_cast<DWORD>(window)};
        // SendMessage returns only after the window has drawn, so the record on the stack and the
        // context stay valid for the whole call.
        SendMessage(window, WM_DRAWITEM, LIST_BOX_ID, reinterpret_cast<LPARAM>(&record));
        ReleaseDC(listBox, dc);
    }

    static Pixels inverted(Pixels pixels) {
        // XOR with all colour bits swaps each pixel with its opposite, white with black for
        // instance; doing it twice gives the first image back.
        for (COLORREF& pixel : pixels)
            pixel ^= RGB(255, 255, 255);
        return pixels;
    }

    static bool allWhite(const Pixels& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [](COLORREF p) { return p == WHITE; });
    }

    std::string d;
    HWND window = 0;
    HWND listBox = 0;
};

TEST_F(EntryDrawingTest, AnItemShowsItsPictureNameSizeDateAndTime) {
    // Sorted by name: A.TXT, RUN.EXE, SUB, TOOLS.EXE.
    const ItemTexts texts[] = {
        {"A.TXT", "1,234,567", " 3/05/93   ", " 2:07 PM"},
        {"RUN.EXE", "10", " 3/05/93   ", " 2:07 PM"},
        {"SUB", "5", " 3/05/93   ", " 2:07 PM"},
        {"TOOLS.EXE", "0", " 3/05/93   ", " 2:07 PM"},
    };
    const HBITMAP pictures[] = {bitmapFile, bitmapExe, bitmapFolder, bitmapFolder};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shownTexts(i), expectedTexts(i, texts[i])) << texts[i].name;
        EXPECT_EQ(shownPicture(i), stretchedPicture(pictures[i])) << texts[i].name;
    }
}

TEST_F(EntryDrawingTest, WithoutTreeSizesADirectoryShowsNoSize) {
    appSettings.viewFlags |= VIEW_ONLY_FILE_SIZES;
    // The flag reaches the items only through a new scan. SUB then has an empty size text although
    // its tree holds 5 bytes, while a file's size stays.
    ASSERT_EQ(refreshList(window, nullptr), 1);
    runUntilIdle();
    EXPECT_EQ(shownTexts(2), expectedTexts(2, {"SUB", "", " 3/05/93   ", " 2:07 PM"}));
    EXPECT_EQ(shownTexts(0), expectedTexts(0, {"A.TXT", "1,234,567", " 3/05/93   ", " 2:07 PM"}));
}

// A tree too deep to be counted whole shows the bytes it counted after a '>'; every other
// size looks as before.
TEST_F(EntryDrawingTest, ASizeThatIsALowerBoundShowsAfterAGreaterThanSign) {
    dos_testing::makeUncountedChain(d + "/SUB/CHAIN");
    // Making the chain inside SUB changed its time, so 14:07 is set again for the expected text to
    // hold.
    setHostTime(d + "/SUB", 1993, 3, 5, 14, 7);
    ASSERT_EQ(refreshList(window, nullptr), 1);
    runUntilIdle();
    EXPECT_EQ(shownTexts(2), expectedTexts(2, {"SUB", ">5", " 3/05/93   ", " 2:07 PM"}));
    EXPECT_EQ(shownTexts(0), expectedTexts(0, {"A.TXT", "1,234,567", " 3/05/93   ", " 2:07 PM"}));
    EXPECT_EQ(shownTexts(3), expectedTexts(3, {"TOOLS.EXE", "0", " 3/05/93   ", " 2:07 PM"}));
}

TEST_F(EntryDrawingTest, TheColumnsStayAsTheLastScanLaidThemOut) {
    Pixels before = shownTexts(0);
    // No columns are asked for any more, but a repaint alone must still show them; only the
    // refresh further down takes the new flags over and leaves just the name.
    appSettings.viewFlags = 0;
    InvalidateRect(listBox, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(shownTexts(0), before) << "drawn again without a scan";

    ASSERT_EQ(refreshList(window, nullptr), 1);
    runUntilIdle();
    EXPECT_EQ(shownTexts(0), expectedTexts(0, {"A.TXT", "", "", ""}));
}

TEST_F(EntryDrawingTest, TheDateAndTimeFollowTheLocale) {
    writeWinIni("[intl]\niDate=2\niTime=1\nsDate=-\nsTime=.\n");
    // The new settings need only a repaint, not a scan: the date and time texts are made when the
    // item is drawn.
    readLocaleSettings();
    InvalidateRect(listBox, nullptr, TRUE);
    runUntilIdle();
    EXPECT_EQ(shownTexts(1), expectedTexts(1, {"RUN.EXE", "10", "93-03-05   ", "14.07 "}));
}

TEST_F(EntryDrawingTest, AnItemIsInvertedExactlyWhileItIsSelected) {
    Pixels plain = shownTexts(0);
    Pixels plainPicture = shownPicture(0);
    // Odd rounds select and even ones deselect. Repeating this twelve times shows that no
    // inversion is skipped or done twice along the way.
    for (int round = 1; round <= 12; ++round) {
        clickItem(listBox, 0, true); // Control toggles the item
        bool selected = round % 2 == 1;
        ASSERT_EQ(SendMessage(listBox, LB_GETSEL, 0, 0) > 0, selected) << round;
        EXPECT_EQ(shownTexts(0), selected ? inverted(plain) : plain) << round;
        EXPECT_EQ(shownPicture(0), selected ? inverted(plainPicture) : plainPicture) << round;
    }
}

TEST_F(EntryDrawingTest, ASelectionToldAgainChangesNothing) {
    Pixels plain = shownTexts(1);
    for (int repeat = 0; repeat < 5; ++repeat) {
        // An item that was simply inverted at each ODA_SELECT would look plain again at the second
        // repeat; the drawing must take the present state into account before it inverts.
        draw(1, ODA_SELECT, true);
        EXPECT_EQ(shownTexts(1), inverted(plain)) << repeat;
    }
    for (int repeat = 0; repeat < 5; ++repeat) {
        draw(1, ODA_SELECT, false);
        EXPECT_EQ(shownTexts(1), plain) << repeat;
    }
    // A whole selected item is drawn inverted, and a focus change alone draws nothing.
    draw(1, ODA_DRAWENTIRE, true);
    EXPECT_EQ(shownTexts(1), inverted(plain));
    draw(1, ODA_FOCUS, false);
    EXPECT_EQ(shownTexts(1), inverted(plain));
}

TEST_F(EntryDrawingTest, AnItemPartlyOutToTheLeftIsJudgedAtItsVisibleEdge) {
    const int shift = 10;
    // Item 0 is drawn 10 pixels further left, so its own left edge lies outside the list box and
    // has no pixel to read there.
    draw(0, ODA_DRAWENTIRE, false, shift);
    RECT item = itemRect(listBox, 0);
    // The drawn item also ends 10 pixels earlier; the strip beyond it still holds the old drawing
    // and is left out of the comparison.
    item.right -= shift;
    Pixels plain = clientPixels(listBox, item);
    draw(0, ODA_SELECT, true, shift);
    EXPECT_EQ(clientPixels(listBox, item), inverted(plain));
    draw(0, ODA_SELECT, true, shift);
    EXPECT_EQ(clientPixels(listBox, item), inverted(plain));
    draw(0, ODA_SELECT, false, shift);
    EXPECT_EQ(clientPixels(listBox, item), plain);
}

TEST_F(EntryDrawingTest, AnItemWhoseTablesCannotBeLockedStaysBlank) {
    // Only the first lock fails, and UpdateWindow() paints at once, so the failure meets item 0,
    // the first one drawn. Item 1 locks normally and shows its texts.
    failNthMemoryOperation(HeapKind::Local, MemoryOperation::Lock, 1);
    InvalidateRect(listBox, nullptr, TRUE);
    UpdateWindow(listBox);
    EXPECT_TRUE(allWhite(shownTexts(0)));
    EXPECT_TRUE(allWhite(shownPicture(0)));
    EXPECT_FALSE(allWhite(shownTexts(1)));
}

} // namespace

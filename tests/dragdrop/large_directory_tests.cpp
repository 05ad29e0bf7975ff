// Directories of more entries than 16 bits count, on a real drive: listed whole with their
// totals, every entry reached by End and by the scroll bar, a Shift range and a drag of a
// large selection past index 65,535, and the trash holding more than 65,535 entries.
#include "drag_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

using namespace drag_testing;

// D:\BIG of `count` empty files F0000000.TXT, F0000001.TXT, ..., listed by name after the
// parent-directory entry, so that file i is item i + 1. Every thousandth file holds i bytes
// (sparse), so that the totals are not 0.
class LargeDirectoryTest : public window_testing::ListWindowTest {
  protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        d = mapDrive('D');
        dos_testing::makeHostDirectory(d + "/DST");
        startProgram();
        appSettings.viewFlags = VIEW_SIZE | VIEW_ONLY_FILE_SIZES;
        appSettings.transferMode = CMD_MOVE;
        appSettings.confirmPolicy = CMD_CONFIRM_NONE;
    }

    static std::string nameOf(int file) {
        char name[24];
        std::snprintf(name, sizeof name, "F%07d.TXT", file);
        return name;
    }
    static std::uint64_t sizeOf(int file) { return file % 1000 == 0 ? file : 0; }

    void fill(int count) {
        std::string directory = d + "/BIG";
        dos_testing::makeHostDirectory(directory);
        int parent = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(parent, 0);
        for (int i = 0; i < count; ++i) {
            int file = ::openat(parent, nameOf(i).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(file, 0) << i;
            if (sizeOf(i) != 0) {
                ASSERT_EQ(::ftruncate(file, static_cast<off_t>(sizeOf(i))), 0);
            }
            ::close(file);
        }
        ::close(parent);
        files = count;
    }

    // Dates the file at noon on the day, local time.
    void dateFile(int file, int year, int month, int day) const {
        std::tm noon{};
        noon.tm_year = year - 1900;
        noon.tm_mon = month - 1;
        noon.tm_mday = day;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        const timespec when{std::mktime(&noon), 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, (d + "/BIG/" + nameOf(file)).c_str(), times, 0), 0);
    }

    std::uint64_t totalOf(int first, int last) const {
        std::uint64_t total = 0;
        for (int i = first; i <= last; ++i)
            total += sizeOf(i);
        return total;
    }

    // "1,000,001": the number as the header shows it.
    static std::string withThousands(std::uint64_t number) {
        std::string digits = std::to_string(number), text;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
            text += digits[i];
        }
        return text;
    }

    // D:\BIG in a window on the left half of the client area.
    HWND openBig() {
        HWND window = open("D:\\BIG");
        EXPECT_NE(window, 0);
        MoveWindow(window, 0, 0, 500, 500, TRUE);
        runUntilIdle();
        return window;
    }

    static std::string nameAt(HWND window, int index) {
        auto* table = static_cast<DirEntry*>(LocalLock(entryTableOf(window)));
        auto* pool = static_cast<char*>(LocalLock(namePoolOf(window)));
        std::string name = pool + table[index].nameOffset;
        LocalUnlock(entryTableOf(window));
        LocalUnlock(namePoolOf(window));
        return name;
    }

    static int topIndex(HWND listBox) {
        return static_cast<int>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0));
    }
    static int caretIndex(HWND listBox) {
        return static_cast<int>(SendMessage(listBox, LB_GETCARETINDEX, 0, 0));
    }

    // The item lies whole in the list's client area.
    static bool shows(HWND listBox, int index) {
        RECT item = itemRect(listBox, index);
        RECT client;
        GetClientRect(listBox, &client);
        return item.left >= 0 && item.top >= 0 && item.right <= client.right &&
               item.bottom <= client.bottom;
    }

    static void press(HWND listBox, int key, bool shift = false) {
        SetFocus(listBox);
        if (shift) keyDown(VK_SHIFT);
        pressKey(key);
        if (shift) keyUp(VK_SHIFT);
        runUntilIdle();
    }

    // The thumb of a list's own bar, dragged from its start to `share` of the way along.
    static void dragThumb(HWND listBox, bool vertical, double share) {
        SendMessage(listBox, LB_SETTOPINDEX, 0, 0);
        runUntilIdle();
        RECT window;
        GetWindowRect(listBox, &window);
        const int bar = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
        const int length = vertical ? window.bottom - window.top : window.right - window.left;
        const int travel = length - 3 * bar;
        const int from = bar + bar / 2 + static_cast<int>(share * travel);
        auto at = [&](int along) {
            return vertical ? POINT{window.right - bar / 2, window.top + along}
                            : POINT{window.left + along, window.bottom - bar / 2};
        };
        const POINT start = at(bar + bar / 2), end = at(from);
        pressMouse(start.x, start.y);
        moveMouse(end.x, end.y);
        releaseMouse(end.x, end.y);
        runUntilIdle();
    }

    // The whole directory is listed, with its totals, and its last entry is reached by End
    // and by the scroll bar; Home goes back to the first.
    void expectListedWhole(HWND window) {
        ListHeader totals = header(window);
        EXPECT_EQ(totals.count, static_cast<DWORD>(files + 1));
        EXPECT_EQ(totals.totalBytes, totalOf(0, files - 1));
        EXPECT_TRUE(headerShows(window, withThousands(files + 1) + " Entries - " +
                                            withThousands(totalOf(0, files - 1)) + " Bytes   "));
        HWND listBox = listBoxOf(window);
        EXPECT_EQ(SendMessage(listBox, LB_GETCOUNT, 0, 0), files + 1);
        EXPECT_EQ(nameAt(window, files), nameOf(files - 1));

        press(listBox, VK_END);
        EXPECT_EQ(caretIndex(listBox), files);
        EXPECT_TRUE(shows(listBox, files));
        press(listBox, VK_HOME);
        EXPECT_EQ(caretIndex(listBox), 0);
        EXPECT_EQ(topIndex(listBox), 0);

        dragThumb(listBox, false, 1.0);
        EXPECT_TRUE(shows(listBox, files)) << topIndex(listBox);
        int minimum = 0, maximum = 0;
        GetScrollRange(listBox, SB_HORZ, &minimum, &maximum);
        EXPECT_EQ(GetScrollPos(listBox, SB_HORZ), maximum);
        dragThumb(listBox, false, 0.5);
        EXPECT_NEAR(topIndex(listBox), files / 2.0, files / 50.0);
    }

    // Selects the items from first to last as a user does: a click on the first, then, with
    // the list scrolled to the last, a Shift+click on it.
    static void selectRange(HWND window, int first, int last) {
        HWND listBox = listBoxOf(window);
        SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(first), 0);
        runUntilIdle();
        clickItem(listBox, first);
        SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(last), 0);
        runUntilIdle();
        POINT point = itemOnScreen(listBox, last);
        keyDown(VK_SHIFT);
        clickMouse(point.x, point.y);
        keyUp(VK_SHIFT);
        runUntilIdle();
    }

    std::string d;
    int files = 0;
};

class ListedWhole : public LargeDirectoryTest, public testing::WithParamInterface<int> {};

TEST_P(ListedWhole, EveryEntryIsListedAndReachedByEndAndTheScrollBar) {
    fill(GetParam());
    HWND window = openBig();
    expectListedWhole(window);
}

// Just past the 32,767 items a list box kept, and just past what 16 bits count.
INSTANTIATE_TEST_SUITE_P(PastSixteenBits, ListedWhole, testing::Values(32770, 65540));

// A million entries: listed whole, sorted by size, date and name, paged through, a Shift range
// across index 65,535, all of them selected by the list's keys, and 100,000 of them dragged
// onto another window and moved there.
TEST_F(LargeDirectoryTest, AMillionEntriesAreListedSortedSelectedAndMoved) {
    fill(1000000);
    // The newest and the oldest; the rest are of about the same moment.
    dateFile(123456, 2030, 6, 1);
    dateFile(654321, 1990, 6, 1);
    HWND window = openBig();
    expectListedWhole(window);
    HWND listBox = listBoxOf(window);

    press(listBox, VK_HOME);
    press(listBox, VK_NEXT);
    const int page = caretIndex(listBox);
    EXPECT_GT(page, 0);
    EXPECT_GT(topIndex(listBox), 0);
    EXPECT_TRUE(shows(listBox, page));

    auto command = [](WORD id) {
        SendMessage(hwndFrame, WM_COMMAND, id, 0);
        runUntilIdle();
    };
    command(CMD_SORT_SIZE);
    EXPECT_EQ(nameAt(window, 0), nameOf(999000));
    command(CMD_SORT_DATE);
    EXPECT_EQ(header(window).count, static_cast<DWORD>(files + 1));
    EXPECT_EQ(nameAt(window, 0), nameOf(123456));
    EXPECT_EQ(nameAt(window, files), nameOf(654321));
    command(CMD_SORT_NAME);
    EXPECT_EQ(nameAt(window, files), nameOf(files - 1));

    // Item i is file i - 1.
    selectRange(window, 65530, 65600);
    EXPECT_EQ(header(window).selectedCount, 71u);
    EXPECT_EQ(header(window).selectedBytes, totalOf(65529, 65599));

    // Everything, by the list's own keys: Home, then Shift+End.
    press(listBox, VK_HOME);
    press(listBox, VK_END, true);
    EXPECT_EQ(header(window).selectedCount, static_cast<DWORD>(files + 1));
    EXPECT_EQ(header(window).selectedBytes, totalOf(0, files - 1));
    const std::string everything =
        withThousands(files + 1) + " Entries - " + withThousands(totalOf(0, files - 1)) + " Bytes";
    EXPECT_TRUE(headerShows(window, everything + "   " + withThousands(files + 1) + " Selected - " +
                                        withThousands(totalOf(0, files - 1)) + " Bytes"));

    HWND target = open("D:\\DST");
    ASSERT_NE(target, 0);
    MoveWindow(target, 510, 0, 400, 300, TRUE);
    runUntilIdle();
    selectRange(window, 1, 100000);
    EXPECT_EQ(header(window).selectedCount, 100000u);
    // One of them, past index 65,535, is removed behind the listing: it is named, the rest move.
    ASSERT_EQ(::unlink((d + "/BIG/" + nameOf(70000)).c_str()), 0);
    const POINT from = itemOnScreen(listBox, 100000);
    RECT strip;
    GetClientRect(target, &strip);
    POINT onto{strip.right / 2, lineHeight / 2};
    ClientToScreen(target, &onto);
    pressMouse(from.x, from.y);
    moveMouse(onto.x, onto.y);
    releaseMouse(onto.x, onto.y);
    runUntilIdle();
    EXPECT_EQ(header(target).count, 100000u);
    EXPECT_EQ(header(window).count, static_cast<DWORD>(files + 1 - 100000));
    for (int moved : {0, 65535, 99999}) {
        EXPECT_TRUE(hostExists(d + "/DST/" + nameOf(moved))) << moved;
        EXPECT_FALSE(hostExists(d + "/BIG/" + nameOf(moved))) << moved;
    }
    EXPECT_EQ(nameAt(window, 1), nameOf(100000));
    EXPECT_EQ(seenTexts(), std::vector<std::string>{
                               "Unable to move D:\\BIG\\F0070000.TXT.  It no longer exists"});
}

// 100,000 entries dropped on the trash: counted, hidden from their window, listed whole when
// the trash opens, reached by End and its scroll bar, a Shift range across index 65,535 given
// back by a drag onto their window, and the rest deleted when it is emptied.
TEST_F(LargeDirectoryTest, TheTrashHoldsAHundredThousandEntries) {
    fill(100000);
    HWND window = openBig();
    HWND listBox = listBoxOf(window);
    // Every file, by the list's own keys: a click on the first, then Shift+End.
    clickItem(listBox, 1);
    press(listBox, VK_END, true);
    EXPECT_EQ(header(window).selectedCount, static_cast<DWORD>(files));
    const POINT from = itemOnScreen(listBox, files);
    const POINT icon = windowCenter(hwndTrash);
    pressMouse(from.x, from.y);
    moveMouse(icon.x, icon.y);
    releaseMouse(icon.x, icon.y);
    runUntilIdle();
    EXPECT_EQ(header(hwndTrash).count, static_cast<DWORD>(files));
    EXPECT_EQ(header(hwndTrash).totalBytes, totalOf(0, files - 1));
    EXPECT_EQ(header(window).count, 1u) << "what the trash holds is not listed";

    doubleClickMouse(icon.x, icon.y);
    runUntilIdle();
    MoveWindow(hwndTrash, 0, 0, 500, 400, TRUE);
    runUntilIdle();
    HWND trashList = listBoxOf(hwndTrash);
    ASSERT_EQ(SendMessage(trashList, LB_GETCOUNT, 0, 0), files);
    press(trashList, VK_END);
    EXPECT_EQ(caretIndex(trashList), files - 1);
    EXPECT_TRUE(shows(trashList, files - 1));
    dragThumb(trashList, true, 1.0);
    EXPECT_TRUE(shows(trashList, files - 1));
    int minimum = 0, maximum = 0;
    GetScrollRange(trashList, SB_VERT, &minimum, &maximum);
    EXPECT_GT(maximum, 65535);
    EXPECT_EQ(GetScrollPos(trashList, SB_VERT), maximum);

    // Its items are in the files' order: item i is file i.
    MoveWindow(hwndTrash, 510, 0, 400, 400, TRUE);
    runUntilIdle();
    selectRange(hwndTrash, 65530, 65540);
    EXPECT_EQ(header(hwndTrash).selectedCount, 11u);
    EXPECT_EQ(header(hwndTrash).selectedBytes, totalOf(65530, 65540));
    const POINT given = itemOnScreen(trashList, 65540);
    POINT back{250, lineHeight / 2}; // the header of their window
    ClientToScreen(window, &back);
    pressMouse(given.x, given.y);
    moveMouse(back.x, back.y);
    releaseMouse(back.x, back.y);
    runUntilIdle();
    EXPECT_EQ(header(hwndTrash).count, static_cast<DWORD>(files - 11));
    EXPECT_EQ(header(window).count, 12u) << "the parent entry and the 11 given back";
    EXPECT_EQ(nameAt(window, 11), nameOf(65540));

    SendMessage(hwndFrame, WM_COMMAND, CMD_EMPTY_TRASH, 0);
    runUntilIdle();
    EXPECT_EQ(header(hwndTrash).count, 0u);
    for (int file : {0, 65529, 65541, files - 1})
        EXPECT_FALSE(hostExists(d + "/BIG/" + nameOf(file))) << file;
    for (int file : {65530, 65535, 65540})
        EXPECT_TRUE(hostExists(d + "/BIG/" + nameOf(file))) << file;
    EXPECT_TRUE(shownBoxes.empty()) << shownBoxes.front().name;
}

} // namespace

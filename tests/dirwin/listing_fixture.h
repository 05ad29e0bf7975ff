// What the listing tests share: temporary directories mapped as drives, the headless screen
// with a frame window that owns the messages, the font metrics the frame would measure, and
// directory windows with their list box and three blocks, as a directory window has them.
#pragma once

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "common/dos_fixture.h"
#include "dirwin/list_refresh.h"
#include "shell/test_windows.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>
#include <platform/user_testing.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace listing_testing {

// One listed entry as its window's tables hold it.
struct Listed {
    std::string name;
    std::uint64_t size;
    WORD attributes;
    WORD date;
    WORD time;
    DWORD nameOffset;
};

// A directory window's part in these tests: the list box sizes its items by the frame's
// line height, and the blocks go with the window.
inline LRESULT testDirWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return TRUE;
    case WM_DESTROY:
        LocalFree(GetWindowWord(hwnd, GWW_ENTRY_TABLE));
        LocalFree(GetWindowWord(hwnd, GWW_NAME_POOL));
        LocalFree(GetWindowWord(hwnd, GWW_LIST_HEADER));
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ListingTest : public dos_testing::DosFixture, protected program_testing::WindowHelpers {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        display::useHeadless(1024, 768);
        resetWindowManager();
        setFailureReporter([](const std::string& text) { ADD_FAILURE() << text; });
        ASSERT_TRUE(registerTestClass("TraloTestFrame", DefWindowProc, 0));
        ASSERT_TRUE(registerTestClass("TraloDirClass", testDirWindowProc, LIST_WINDOW_EXTRA));
        hwndFrame = CreateWindow("TraloTestFrame", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 1024, 768, 0, 0, 1, nullptr);
        ASSERT_NE(hwndFrame, 0);
        measureFrameFont();
        useStartSettings();
        setModalResponder([this](const ModalBox& box) {
            shownBoxes.push_back(box);
            clickWindow(box.buttons.at(0).window);
        });
    }

    void TearDown() override {
        if (HasFailure()) {
            writeFailureScreenshot(testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        resetWindowManager();
        setFailureReporter({});
        hwndFrame = hwndTrash = hwndFree = 0;
        DosFixture::TearDown();
    }

    // The settings of a first start, sorted by name, with the size and date columns.
    static void useStartSettings() {
        appSettings = AppSettings{};
        appSettings.viewFlags = VIEW_DATE | VIEW_SIZE;
        appSettings.includeAttrMask = INCLUDE_NORMAL;
        appSettings.includeTypeMask = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
        lstrcpy(appSettings.includePattern, "*.*");
        lstrcpy(appSettings.programExtensions, "EXE COM ");
        appSettings.sortCommand = CMD_SORT_NAME;
        localeSettings = LocaleSettings{};
        lstrcpy(localeSettings.sThousand, ",");
    }

    // A directory window with its list box and blocks, not listed yet.
    static HWND makeDirWindow(LPCSTR title = "") {
        HWND window = CreateWindow("TraloDirClass", title, WS_CHILD | WS_VISIBLE, 10, 10, 900, 600,
                                   hwndFrame, 0, 1, nullptr);
        HWND listBox =
            CreateWindow("ListBox", "",
                         WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                             LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN | LBS_EXTENDEDSEL,
                         0, lineHeight + 1, 900, 600 - lineHeight - 1, window,
                         static_cast<HMENU>(LIST_BOX_ID), 1, nullptr);
        SetWindowWord(window, GWW_LIST_BOX, listBox);
        SetWindowWord(window, GWW_ENTRY_TABLE, LocalAlloc(LMEM_MOVEABLE, ENTRY_TABLE_STEP));
        SetWindowWord(window, GWW_NAME_POOL, LocalAlloc(LMEM_MOVEABLE, NAME_POOL_SIZE));
        SetWindowWord(window, GWW_LIST_HEADER, LocalAlloc(LHND, sizeof(ListHeader)));
        return window;
    }

    // A directory window listing path, as a new window does.
    static HWND openListing(LPCSTR path) {
        HWND window = makeDirWindow(path);
        EXPECT_EQ(refreshList(window, path), 1) << path;
        return window;
    }

    static std::vector<Listed> listed(HWND window) {
        std::vector<Listed> entries;
        ListHeader summary = header(window);
        auto* table = static_cast<DirEntry*>(LocalLock(entryTableOf(window)));
        auto* pool = static_cast<char*>(LocalLock(namePoolOf(window)));
        if (table == nullptr || pool == nullptr) {
            ADD_FAILURE() << "tables not locked";
        } else {
            for (DWORD i = 0; i < summary.count; ++i) {
                DirEntry entry;
                std::memcpy(&entry, table + i, sizeof entry);
                entries.push_back({pool + entry.nameOffset, entry.size, entry.attributes,
                                   entry.date, entry.time, entry.nameOffset});
            }
        }
        LocalUnlock(entryTableOf(window));
        LocalUnlock(namePoolOf(window));
        return entries;
    }

    static std::vector<std::string> names(HWND window) {
        std::vector<std::string> result;
        for (const Listed& entry : listed(window))
            result.push_back(entry.name);
        return result;
    }

    static LRESULT listBoxCount(HWND window) {
        return SendMessage(listBoxOf(window), LB_GETCOUNT, 0, 0);
    }

    // A file of that many bytes, sparse where it is large.
    static void writeSizedFile(const std::string& path, std::uint64_t size) {
        dos_testing::writeHostFile(path, "");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
    }

    std::vector<ModalBox> shownBoxes;
};

} // namespace listing_testing

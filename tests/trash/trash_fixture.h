// What the trash and transfer tests share: the file engine's fixture (drives on temporary
// directories, a frame that owns the boxes, a user who answers them from a script, leak
// checks), the font metrics the frame would measure, directory windows with their list box
// and blocks, and a minimal trash window in hwndTrash: class TraloRmClass with the list
// window bytes, a one-column list box (id 2000) and the trash's three blocks.
#pragma once

#include "fileops/fileops_fixture.h"
#include "shell/test_windows.h"

#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "dirwin/list_refresh.h"
#include "dragdrop/trash_drop.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace trash_testing {

using namespace dos_testing;
using namespace fileops_testing;

// One record of the trash as its blocks hold it.
struct TrashRecord {
    std::string path;
    WORD present;
    std::uint64_t size;
    bool operator==(const TrashRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TrashRecord& record) {
    return out << record.path << " present " << record.present << " size " << record.size;
}

// Items take the frame's line height, the trash refreshes itself when refreshList asks, and
// the blocks go with the window.
inline LRESULT testListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return TRUE;
    case WM_REFRESH_LIST: // as the trash window answers refreshList
        return refreshTrash(hwnd);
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

class TrashTest : public FileOpsTest, protected program_testing::WindowHelpers {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        ASSERT_TRUE(registerTestClass("TraloDirClass", testListWindowProc, LIST_WINDOW_EXTRA));
        ASSERT_TRUE(registerTestClass("TraloRmClass", testListWindowProc, LIST_WINDOW_EXTRA));
        measureFrameFont();
        useListSettings();
        hwndTrash = makeTrashWindow();
        c = mapDrive('C');
        makeHostDirectory(c + "/DOCS");
        makeHostDirectory(c + "/DOCS/SUB");
        writeHostFile(c + "/DOCS/A.TXT", "aaa");
        writeHostFile(c + "/DOCS/B.TXT", "bbbbb");
        writeHostFile(c + "/DOCS/SUB/X.TXT", "xxxxxxx");
    }

    void TearDown() override {
        // Before the leak check of the file engine's fixture: the windows free their blocks.
        for (HWND window : windows)
            DestroyWindow(window);
        hwndTrash = 0;
        FileOpsTest::TearDown();
    }

    // An empty trash window with its list box and blocks.
    HWND makeTrashWindow() {
        return makeListWindow("TraloRmClass", "Trash", TRASH_LIST_STYLE, TRASH_NAME_POOL_SIZE);
    }

    // A directory window listing path, as a new window does.
    HWND openListing(LPCSTR path) {
        HWND window = makeListWindow("TraloDirClass", path, DIR_LIST_STYLE, NAME_POOL_SIZE);
        EXPECT_EQ(refreshList(window, path), 1) << path;
        return window;
    }

    // Selects the listed entries of those names ("..": the parent-directory entry), and only
    // those.
    static void select(HWND window, const std::vector<std::string>& wanted) {
        SendMessage(listBoxOf(window), LB_SETSEL, FALSE, -1);
        std::vector<std::string> listed = namesOf(window);
        for (const std::string& name : wanted) {
            std::size_t index = 0;
            while (index < listed.size() && listed[index] != name &&
                   !(name == ".." && listed[index].starts_with("..")))
                ++index;
            ASSERT_LT(index, listed.size()) << name << " is not listed";
            SendMessage(listBoxOf(window), LB_SETSEL, TRUE, static_cast<LPARAM>(index));
        }
    }

    // Drops those entries of a directory window on the trash.
    std::int16_t drop(HWND window, const std::vector<std::string>& names) {
        select(window, names);
        return dropSelectionOnTrash(listBoxOf(window), hwndTrash);
    }

    // The stored names of a list window, in table order.
    static std::vector<std::string> namesOf(HWND window) {
        std::vector<std::string> names;
        for (const TrashRecord& record : recordsOf(window))
            names.push_back(record.path);
        return names;
    }

    static std::vector<TrashRecord> trashRecords() { return recordsOf(hwndTrash); }

    static std::vector<std::string> trashPaths() { return namesOf(hwndTrash); }

    static LRESULT listCount(HWND window) {
        return SendMessage(listBoxOf(window), LB_GETCOUNT, 0, 0);
    }

    // The texts the user was asked, as deletion questions for these paths.
    static std::vector<std::string> deleteQuestions(const std::vector<std::string>& paths) {
        std::vector<std::string> questions;
        for (const std::string& path : paths)
            questions.push_back(deleteQuestion(path));
        return questions;
    }

    static constexpr DWORD DIR_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY |
                                            LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT |
                                            LBS_MULTICOLUMN | LBS_EXTENDEDSEL;
    static constexpr DWORD TRASH_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL |
                                              LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                                              LBS_NOTIFY;

    std::string c; // the host directory of C:

  private:
    // Every entry listed, sorted by name, with the size and date columns.
    static void useListSettings() {
        appSettings.viewFlags = VIEW_DATE | VIEW_SIZE;
        appSettings.includeAttrMask =
            INCLUDE_NORMAL | INCLUDE_READ_ONLY | INCLUDE_ARCHIVE | INCLUDE_HIDDEN;
        appSettings.includeTypeMask = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
        lstrcpy(appSettings.includePattern, "*.*");
        lstrcpy(appSettings.programExtensions, "EXE COM ");
        appSettings.sortCommand = CMD_SORT_NAME;
        appSettings.autoDisposal = 0;
        appSettings.trashDirty = 0;
        localeSettings = LocaleSettings{};
        lstrcpy(localeSettings.sThousand, ",");
    }

    HWND makeListWindow(LPCSTR className, LPCSTR title, DWORD listStyle, UINT poolSize) {
        HWND window = CreateWindow(className, title, WS_CHILD | WS_VISIBLE, 0, 0, 620, 460,
                                   hwndFrame, 0, 1, nullptr);
        HWND listBox =
            CreateWindow("ListBox", "", listStyle, 0, lineHeight + 1, 620, 459 - lineHeight, window,
                         static_cast<HMENU>(LIST_BOX_ID), 1, nullptr);
        SetWindowWord(window, GWW_LIST_BOX, listBox);
        SetWindowWord(window, GWW_ENTRY_TABLE, LocalAlloc(LMEM_MOVEABLE, ENTRY_TABLE_STEP));
        SetWindowWord(window, GWW_NAME_POOL, LocalAlloc(LMEM_MOVEABLE, poolSize));
        SetWindowWord(window, GWW_LIST_HEADER, LocalAlloc(LHND, sizeof(ListHeader)));
        windows.push_back(window);
        return window;
    }

    static std::vector<TrashRecord> recordsOf(HWND window) {
        std::vector<TrashRecord> records;
        WORD count = header(window).count;
        auto* table = static_cast<DirEntry*>(LocalLock(entryTableOf(window)));
        auto* pool = static_cast<char*>(LocalLock(namePoolOf(window)));
        if (table == nullptr || pool == nullptr) {
            ADD_FAILURE() << "tables not locked";
        } else {
            for (WORD i = 0; i < count; ++i)
                records.push_back({pool + table[i].nameOffset, table[i].present, table[i].size});
        }
        LocalUnlock(entryTableOf(window));
        LocalUnlock(namePoolOf(window));
        return records;
    }

    std::vector<HWND> windows;
};

} // namespace trash_testing

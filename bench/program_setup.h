// What the benchmarks of the program's work need of the program around it: the headless
// screen, a frame with the metrics it measures at creation, directory and trash windows with
// their list box and three blocks, the listing's settings, and the program's trash.
#pragma once

#include "listing_directory.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "dirwin/list_refresh.h"
#include "dirwin/list_window.h"
#include "dragdrop/trash_drop.h"

#include <platform/controls.h>
#include <platform/display_testing.h>
#include <platform/dos_drives.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <stdexcept>
#include <string>

namespace bench {

constexpr DWORD DIR_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN |
                                 LBS_EXTENDEDSEL;
constexpr DWORD TRASH_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL |
                                   LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NOTIFY;

// A list window's part here: its list box sizes its items by the frame's line height.
inline LRESULT benchListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline void registerBenchClass(LPCSTR name, WNDPROC procedure, int extraBytes) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
}

// The frame on a headless screen, with the metrics it measures when it is created, and the
// classes of the directory and the trash windows.
inline void makeFrame() {
    display::useHeadless(1024, 768);
    registerBenchClass("TraloBenchFrame", DefWindowProc, 0);
    registerBenchClass("TraloDirClass", benchListWindowProc, LIST_WINDOW_EXTRA);
    registerBenchClass("TraloRmClass", benchListWindowProc, LIST_WINDOW_EXTRA);
    hwndFrame = CreateWindow("TraloBenchFrame", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             1024, 768, 0, 0, 1, nullptr);
    HDC dc = GetDC(hwndFrame);
    measureSystemFont(dc);
    ReleaseDC(hwndFrame, dc);
}

// A directory window or a trash window (by its class) with its list box and three blocks.
inline HWND makeListWindow(LPCSTR className, DWORD listStyle, UINT poolSize) {
    HWND window = CreateWindow(className, "", WS_CHILD | WS_VISIBLE, 10, 10, 900, 600, hwndFrame, 0,
                               1, nullptr);
    HWND listBox =
        CreateWindow("ListBox", "", listStyle, 0, lineHeight + 1, 900, 600 - lineHeight - 1, window,
                     static_cast<HMENU>(LIST_BOX_ID), 1, nullptr);
    SetWindowWord(window, GWW_LIST_BOX, listBox);
    if (!allocateListBlocks(window, poolSize)) throw std::runtime_error("no room for the blocks");
    return window;
}

inline HWND makeDirectoryWindow() {
    return makeListWindow("TraloDirClass", DIR_LIST_STYLE, NAME_POOL_SIZE);
}

inline HWND makeTrashWindow() {
    return makeListWindow("TraloRmClass", TRASH_LIST_STYLE, TRASH_NAME_POOL_SIZE);
}

inline DWORD listedCount(HWND window) {
    auto* header = static_cast<ListHeader*>(LocalLock(listHeaderOf(window)));
    DWORD count = header->count;
    LocalUnlock(listHeaderOf(window));
    return count;
}

// Lists path into the window, which must then hold `expected` entries.
inline void listOnce(HWND window, LPCSTR path, DWORD expected) {
    if (refreshList(window, path) != 1) throw std::runtime_error("refreshList failed");
    if (listedCount(window) != expected) {
        throw std::runtime_error("listed " + std::to_string(listedCount(window)));
    }
}

// Sorted by name, with the date and size columns and no directory sizes.
inline void useListingSettings() {
    appSettings.viewFlags = VIEW_DATE | VIEW_SIZE | VIEW_ONLY_FILE_SIZES;
    appSettings.includeAttrMask = INCLUDE_NORMAL;
    appSettings.includeTypeMask = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
    lstrcpy(appSettings.includePattern, "*.*");
    lstrcpy(appSettings.programExtensions, "EXE COM ");
    appSettings.sortCommand = CMD_SORT_NAME;
    readLocaleSettings();
}

// A trash window holding every one of the `count` entries listed at `directory` (a DOS path
// such as "T:\\"): a directory window's whole selection dropped on it.
inline HWND makeTrashHolding(LPCSTR directory, DWORD count) {
    HWND trash = makeTrashWindow();
    HWND trashed = makeDirectoryWindow();
    listOnce(trashed, directory, count);
    SendMessage(listBoxOf(trashed), LB_SETSEL, TRUE, -1);
    if (dropSelectionOnTrash(listBoxOf(trashed), trash) != 0 || listedCount(trash) != count) {
        throw std::runtime_error("the drop on the trash failed");
    }
    return trash;
}

// The program as the work meets it: the listing's settings, the frame, and the trash window
// as hwndTrash, holding the 100 files of a directory of their own under root, mapped as T:.
// Every listing, tree size and deletion asks the trash about each entry, as in the program,
// and none of the work's entries is among the trashed ones.
inline void makeProgramWithTrash(const std::string& root) {
    constexpr int trashedFiles = 100;
    std::string trashed = root + "/trashed";
    fillListingDirectory(trashed, trashedFiles);
    DosMapDrive('T', trashed.c_str(), DRIVE_FIXED);
    useListingSettings();
    makeFrame();
    hwndTrash = makeTrashHolding("T:\\", trashedFiles);
}

} // namespace bench

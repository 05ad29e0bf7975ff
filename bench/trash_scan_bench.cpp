// The cost of the trash to a listing: refreshList of a directory of 10,000 files while the
// trash holds 1,000 paths, beside the same refresh while the trash is empty, run in turns.
// Every entry found asks whether the trash holds it; the answer must not cost a walk of the
// trash's table. Target: 1.2 or less.
//
// The trashed paths lie in a sibling directory, so both refreshes list the same 10,000
// entries and differ only in the trash's answers. The two trash windows take turns as the
// trash, so each round with the full trash also pays for building its index of paths again,
// which the program, with its one trash window, never does.
#include "side_by_side.h"

#include "dirwin/directory_scan.h"
#include "dirwin/entry_table.h"
#include "shell/app_settings.h"
#include "shell/app_windows.h"
#include "shell/command_ids.h"
#include "shell/frame_window.h"
#include "shell/locale.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/display_testing.h>
#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int listedFiles = 10000;
constexpr int trashedFiles = 1000;
constexpr int rounds = 25;

// A third with long names, which the DOS layer lists under aliases.
void fillDirectory(const std::string& directory, int files) {
    ::mkdir(directory.c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, i % 3 == 0 ? "/Long file name %05d.text" : "/F%07d.TXT",
                      i);
        int fd = ::open((directory + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0 || ::close(fd) != 0) throw std::runtime_error("cannot write " + directory);
    }
}

LRESULT benchListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerClass(LPCSTR name, WNDPROC procedure, int extraBytes) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
}

// The frame, with the metrics it would measure.
void makeFrame() {
    display::useHeadless(1024, 768);
    registerClass("TraloBenchFrame", DefWindowProc, 0);
    registerClass("TraloDirClass", benchListWindowProc, LIST_WINDOW_EXTRA);
    registerClass("TraloRmClass", benchListWindowProc, LIST_WINDOW_EXTRA);
    hwndFrame = CreateWindow("TraloBenchFrame", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             1024, 768, 0, 0, 1, nullptr);
    HDC dc = GetDC(hwndFrame);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    lineHeight = metrics.tmHeight + 4;
    bitmapWidth = 2 * lineHeight;
    charWidth = metrics.tmAveCharWidth;
    ReleaseDC(hwndFrame, dc);
}

// A directory window or a trash window with its list box and three blocks.
HWND makeListWindow(LPCSTR className, DWORD listStyle, UINT poolSize) {
    HWND window = CreateWindow(className, "", WS_CHILD | WS_VISIBLE, 10, 10, 900, 600, hwndFrame, 0,
                               1, nullptr);
    HWND listBox =
        CreateWindow("ListBox", "", listStyle, 0, lineHeight + 1, 900, 600 - lineHeight - 1, window,
                     static_cast<HMENU>(LIST_BOX_ID), 1, nullptr);
    SetWindowWord(window, GWW_LIST_BOX, listBox);
    SetWindowWord(window, GWW_ENTRY_TABLE, LocalAlloc(LMEM_MOVEABLE, ENTRY_TABLE_STEP));
    SetWindowWord(window, GWW_NAME_POOL, LocalAlloc(LMEM_MOVEABLE, poolSize));
    SetWindowWord(window, GWW_LIST_HEADER, LocalAlloc(LHND, sizeof(ListHeader)));
    return window;
}

constexpr DWORD DIR_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN |
                                 LBS_EXTENDEDSEL;
constexpr DWORD TRASH_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL |
                                   LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NOTIFY;

WORD countOf(HWND window) {
    auto* header = static_cast<ListHeader*>(LocalLock(listHeaderOf(window)));
    WORD count = header->count;
    LocalUnlock(listHeaderOf(window));
    return count;
}

void listOnce(HWND window, WORD expected) {
    if (refreshList(window, "X:\\") != 1) throw std::runtime_error("refreshList failed");
    if (countOf(window) != expected) throw std::runtime_error("listed a wrong count");
}

void useListingSettings() {
    appSettings.viewFlags = VIEW_DATE | VIEW_SIZE | VIEW_ONLY_FILE_SIZES;
    appSettings.includeAttrMask = INCLUDE_NORMAL;
    appSettings.includeTypeMask = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
    lstrcpy(appSettings.includePattern, "*.*");
    lstrcpy(appSettings.programExtensions, "EXE COM ");
    appSettings.sortCommand = CMD_SORT_NAME;
    readLocaleSettings();
}

// A trash holding every file of the directory on Y:, dropped from its window.
HWND makeFullTrash() {
    HWND trash = makeListWindow("TraloRmClass", TRASH_LIST_STYLE, TRASH_NAME_POOL_SIZE);
    HWND trashed = makeListWindow("TraloDirClass", DIR_LIST_STYLE, NAME_POOL_SIZE);
    if (refreshList(trashed, "Y:\\") != 1) throw std::runtime_error("cannot list Y:");
    SendMessage(listBoxOf(trashed), LB_SETSEL, TRUE, -1);
    if (dropOnTrash(listBoxOf(trashed), trash) != 0 || countOf(trash) != trashedFiles) {
        throw std::runtime_error("the drop on the trash failed");
    }
    return trash;
}

void measure(const std::string& root) {
    fillDirectory(root + "/listed", listedFiles);
    fillDirectory(root + "/trashed", trashedFiles);
    DosMapDrive('X', (root + "/listed").c_str(), DRIVE_FIXED);
    DosMapDrive('Y', (root + "/trashed").c_str(), DRIVE_FIXED);
    // A directory changed moments ago is read again at each listing; let it settle, as the
    // directories a user opens have.
    ::sleep(3);

    makeFrame();
    HWND window = makeListWindow("TraloDirClass", DIR_LIST_STYLE, NAME_POOL_SIZE);
    HWND emptyTrash = makeListWindow("TraloRmClass", TRASH_LIST_STYLE, TRASH_NAME_POOL_SIZE);
    HWND fullTrash = makeFullTrash();

    auto listWith = [&](HWND trash, bool afresh) {
        hwndTrash = trash;
        if (afresh) DosDropCaches();
        listOnce(window, listedFiles);
    };
    std::vector<double> emptyAfresh, fullAfresh, emptyCached, fullCached;
    listWith(fullTrash, false);
    for (int round = 0; round < rounds; ++round) {
        emptyAfresh.push_back(bench::secondsOf([&] { listWith(emptyTrash, true); }));
        fullAfresh.push_back(bench::secondsOf([&] { listWith(fullTrash, true); }));
        emptyCached.push_back(bench::secondsOf([&] { listWith(emptyTrash, false); }));
        fullCached.push_back(bench::secondsOf([&] { listWith(fullTrash, false); }));
    }
    std::printf("refreshList of %d files, %d paths in the trash, median of %d rounds\n",
                listedFiles, trashedFiles, rounds);
    bench::report("trash of 1,000, directory read afresh", bench::median(fullAfresh),
                  bench::median(emptyAfresh), "empty trash", 1.2);
    bench::report("trash of 1,000, names cached", bench::median(fullCached),
                  bench::median(emptyCached), "empty trash", 1.2);
}

} // namespace

int main() {
    std::string root = bench::makeScratchDirectory("tralo-trash-bench");
    try {
        DosClearDrives();
        useListingSettings();
        measure(root);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "trash_scan_bench: %s\n", failure.what());
        bench::runTool({"rm", "-rf", root});
        return 1;
    }
    bench::runTool({"rm", "-rf", root});
    return 0;
}

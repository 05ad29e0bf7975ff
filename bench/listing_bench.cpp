// The listing of a directory window beside the standard tools, run in turns:
//
// - refreshList of a directory of 10,000 files (a third with aliases), with the date and
//   size columns, no directory sizes, sorted by name: the scan, the sort, the measuring of
//   the columns and the refill of the list box on the headless screen, beside
//   `find DIR -maxdepth 1 -printf '%s %T@\n'`. Target: 2.0 or less.
// - treeSize of a tree of 50,000 files in 500 directories beside `du -sb --apparent-size`.
//   Target: 1.5 or less.
//
// "read afresh" drops the DOS layer's cached listings first, as on a first visit; "cached"
// lists directories the layer has kept, as a refresh does.
#include "side_by_side.h"

#include "dirwin/directory_scan.h"
#include "dirwin/entry_table.h"
#include "shell/app_settings.h"
#include "shell/app_windows.h"
#include "shell/command_ids.h"
#include "shell/frame_window.h"
#include "shell/locale.h"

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

constexpr int listingFiles = 10000;
constexpr int treeDirectories = 500;
constexpr int filesPerDirectory = 100;
constexpr int rounds = 11;

void writeFile(const std::string& path, std::size_t bytes) {
    std::string contents(bytes, 'x');
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, contents.data(), bytes) != static_cast<ssize_t>(bytes) ||
        ::close(fd) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

void fillListing(const std::string& directory) {
    for (int i = 0; i < listingFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, i % 3 == 0 ? "/Long file name %05d.text" : "/F%07d.TXT",
                      i);
        writeFile(directory + name, static_cast<std::size_t>(i % 97));
    }
}

void fillTree(const std::string& root) {
    for (int d = 0; d < treeDirectories; ++d) {
        // Ten directories of fifty below each other: walks of some depth, as real trees have.
        std::string directory = root + "/G" + std::to_string(d / 50);
        ::mkdir(directory.c_str(), 0755);
        directory += "/D" + std::to_string(d);
        if (::mkdir(directory.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make " + directory);
        for (int f = 0; f < filesPerDirectory; ++f) {
            writeFile(directory + "/F" + std::to_string(f) + ".DAT", static_cast<std::size_t>(f));
        }
    }
}

LRESULT benchDirWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A frame and one directory window with its list box and blocks, as the program makes them.
HWND makeDirectoryWindow() {
    display::useHeadless(1024, 768);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = "TraloBenchFrame";
    RegisterClass(&windowClass);
    windowClass.lpfnWndProc = benchDirWindowProc;
    windowClass.cbWndExtra = LIST_WINDOW_EXTRA;
    windowClass.lpszClassName = "TraloDirClass";
    RegisterClass(&windowClass);
    hwndFrame = CreateWindow("TraloBenchFrame", "Tralo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             1024, 768, 0, 0, 1, nullptr);

    HDC dc = GetDC(hwndFrame);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    lineHeight = metrics.tmHeight + 4;
    bitmapWidth = GetDeviceCaps(dc, LOGPIXELSX) / GetDeviceCaps(dc, LOGPIXELSY) * lineHeight * 2;
    charWidth = metrics.tmAveCharWidth;
    ReleaseDC(hwndFrame, dc);

    HWND window = CreateWindow("TraloDirClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 900, 600,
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

void useListingSettings() {
    appSettings.viewFlags = VIEW_DATE | VIEW_SIZE | VIEW_ONLY_FILE_SIZES;
    appSettings.includeAttrMask = INCLUDE_NORMAL;
    appSettings.includeTypeMask = INCLUDE_DIRECTORIES | INCLUDE_FILES | INCLUDE_EXECUTABLES;
    lstrcpy(appSettings.includePattern, "*.*");
    lstrcpy(appSettings.programExtensions, "EXE COM ");
    appSettings.sortCommand = CMD_SORT_NAME;
    readLocaleSettings();
}

void listOnce(HWND window) {
    if (refreshList(window, "X:\\") != 1) throw std::runtime_error("refreshList failed");
    auto* header = static_cast<ListHeader*>(LocalLock(listHeaderOf(window)));
    WORD count = header->count;
    LocalUnlock(listHeaderOf(window));
    if (count != listingFiles) throw std::runtime_error("listed " + std::to_string(count));
}

void measureListing(const std::string& root, HWND window) {
    std::string directory = root + "/listing";
    ::mkdir(directory.c_str(), 0755);
    fillListing(directory);
    DosMapDrive('X', directory.c_str(), DRIVE_FIXED);
    // A directory changed moments ago is read again at each listing; let it settle, as the
    // directories a user opens have.
    ::sleep(3);

    std::vector<std::string> find = {"find", directory, "-maxdepth", "1", "-printf", "%s %T@\n"};
    std::vector<double> tool, afresh, cached;
    listOnce(window);
    for (int round = 0; round < rounds; ++round) {
        tool.push_back(bench::secondsOf([&] { bench::runTool(find); }));
        afresh.push_back(bench::secondsOf([&] {
            DosDropCaches();
            listOnce(window);
        }));
        cached.push_back(bench::secondsOf([&] { listOnce(window); }));
    }
    std::printf("refreshList of %d files, median of %d rounds\n", listingFiles, rounds);
    bench::report("refreshList, directory read afresh", bench::median(afresh), bench::median(tool),
                  "find", 2.0);
    bench::report("refreshList, names cached", bench::median(cached), bench::median(tool), "find",
                  2.0);
}

void measureTreeSize(const std::string& root) {
    std::string tree = root + "/tree";
    ::mkdir(tree.c_str(), 0755);
    fillTree(tree);
    DosMapDrive('Y', tree.c_str(), DRIVE_FIXED);
    ::sleep(3);

    std::uint64_t expected = 0;
    for (int f = 0; f < filesPerDirectory; ++f)
        expected += static_cast<std::uint64_t>(f);
    expected *= treeDirectories;

    std::vector<std::string> du = {"du", "-sb", "--apparent-size", tree};
    std::vector<double> tool, afresh, cached;
    auto sizeOnce = [&] {
        if (treeSize("Y:") != expected) throw std::runtime_error("treeSize is wrong");
    };
    sizeOnce();
    for (int round = 0; round < rounds; ++round) {
        tool.push_back(bench::secondsOf([&] { bench::runTool(du); }));
        afresh.push_back(bench::secondsOf([&] {
            DosDropCaches();
            sizeOnce();
        }));
        cached.push_back(bench::secondsOf(sizeOnce));
    }
    std::printf("treeSize of %d files in %d directories, median of %d rounds\n",
                treeDirectories * filesPerDirectory, treeDirectories, rounds);
    bench::report("treeSize, directories read afresh", bench::median(afresh), bench::median(tool),
                  "du", 1.5);
    bench::report("treeSize, names cached", bench::median(cached), bench::median(tool), "du", 1.5);
}

} // namespace

int main() {
    std::string root = bench::makeScratchDirectory("tralo-listing-bench");
    try {
        DosClearDrives();
        useListingSettings();
        measureListing(root, makeDirectoryWindow());
        measureTreeSize(root);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "listing_bench: %s\n", failure.what());
        bench::runTool({"rm", "-rf", root});
        return 1;
    }
    bench::runTool({"rm", "-rf", root});
    return 0;
}

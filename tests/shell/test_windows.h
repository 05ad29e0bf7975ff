// Small helpers the program's test fixtures share, as a base they take: test window classes,
// the frame's font measure, a window's title and list header, host times.
#pragma once

#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"

#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/user.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

namespace program_testing {

struct WindowHelpers {
    // A class of the test instance with a white background.
    static bool registerTestClass(LPCSTR name, WNDPROC procedure, int extraBytes) {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.cbWndExtra = extraBytes;
        windowClass.hInstance = 1;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = name;
        return RegisterClass(&windowClass) != 0;
    }

    // As the frame measures the system font when it is created.
    static void measureFrameFont() {
        HDC dc = GetDC(hwndFrame);
        measureSystemFont(dc);
        ReleaseDC(hwndFrame, dc);
    }

    static std::string title(HWND window) {
        char text[300];
        GetWindowText(window, text, sizeof text);
        return text;
    }

    // A copy of a list window's header.
    static ListHeader header(HWND window) {
        ListHeader copy{};
        auto* locked = static_cast<ListHeader*>(LocalLock(listHeaderOf(window)));
        if (locked != nullptr) copy = *locked;
        LocalUnlock(listHeaderOf(window));
        return copy;
    }

    // Every pixel of the window, frame included, row by row, as the screen shows them.
    static std::vector<COLORREF> windowPixels(HWND window) {
        RECT rect;
        GetWindowRect(window, &rect);
        HDC dc = GetWindowDC(window);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < rect.bottom - rect.top; ++y) {
            for (int x = 0; x < rect.right - rect.left; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        }
        ReleaseDC(window, dc);
        return pixels;
    }

    // Gives a host entry a time of last change, in local time.
    static void setHostTime(const std::string& path, int year, int month, int day, int hour,
                            int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }
};

} // namespace program_testing

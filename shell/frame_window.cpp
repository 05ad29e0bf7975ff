#include "shell/frame_window.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/command_ids.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "base/operation_progress.h"
#include "shell/close_queries.h"
#include "shell/commands.h"
#include "shell/drive_bar.h"
#include "shell/session_end.h"
#include "shell/settings_file.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/mdi.h>
#include <platform/menu.h>
#include <platform/resource.h>
#include <platform/user.h>

#include <cstring>

namespace {

constexpr int MDI_CLIENT_ID = 1;
constexpr int WINDOW_MENU_POSITION = 3; // "&Windows" gets the window list
// The owner-drawn controls of the frame that are drive buttons.
constexpr WPARAM FIRST_DRIVE_CONTROL = 1000;
constexpr WPARAM LAST_DRIVE_CONTROL = 1999;

// --- Creation and destruction ------------------------------------------------------------------

void createMdiClient(HWND frame) {
    CLIENTCREATESTRUCT clientCreate{GetSubMenu(GetMenu(frame), WINDOW_MENU_POSITION),
                                    CMD_FIRST_CHILD};
    // The first WM_SIZE gives the client its place below the drive bar.
    hwndMDIClient = CreateWindow(
        "mdiclient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
        frame, static_cast<HMENU>(MDI_CLIENT_ID), instanceHandle, &clientCreate);
}

// Whether the frame and the MDI client exist is the start-up's question; nothing here is
// checked.
void createFrameContents(HWND frame) {
    const HDC dc = GetDC(frame);
    measureSystemFont(dc);
    createDrawingObjects();
    SetClassWord(frame, GCW_HCURSOR, arrowCursor);
    createMdiClient(frame);
    layoutDriveBar(frame);
    loadFramePictures(dc);
    ReleaseDC(frame, dc);
}

// --- Layout and painting -----------------------------------------------------------------------

// The bar is rebuilt when a button no longer fits its row, or when a bar of several rows got
// wider than its fullest row (two pixels or more): a button may now move up.
void relayout(HWND frame, int width, int height) {
    const auto fullRow = static_cast<unsigned>(driveButtonsPerRow * driveButtonWidth);
    const auto newWidth = static_cast<unsigned>(width);
    if (newWidth < fullRow || (newWidth > fullRow + 1 && driveRows > 1)) {
        destroyDriveBar();
        layoutDriveBar(frame);
    }
    const int barHeight = driveRows * lineHeight + 1;
    MoveWindow(hwndMDIClient, 0, barHeight, width, height - barHeight, TRUE);
}

// The line under the last row of buttons; the MDI client begins one pixel below it.
void paintSeparator(HWND frame) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(frame, &paint);
    RECT client;
    GetClientRect(frame, &client);
    const HGDIOBJ oldPen = SelectObject(dc, blackPen);
    const int y = driveRows * lineHeight;
    MoveTo(dc, 0, y);
    LineTo(dc, client.right, y);
    SelectObject(dc, oldPen);
    EndPaint(frame, &paint);
}

// The drive buttons draw in the menu colours, their brush aligned with the frame's client
// area so that its pattern runs on across the buttons.
LRESULT colourControl(HWND frame, HDC dc, WORD controlType) {
    if (controlType == CTLCOLOR_BTN) {
        SetBkColor(dc, GetSysColor(COLOR_MENU));
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        POINT origin{0, 0};
        ClientToScreen(frame, &origin);
        UnrealizeObject(menuBrush);
        SetBrushOrg(dc, origin.x, origin.y);
    }
    return menuBrush;
}

// --- Settings ----------------------------------------------------------------------------------

void repaintWithChildren(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    for (HWND child = GetWindow(window, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT))
        repaintWithChildren(child);
}

// Whatever section changed, the formats are read again. When they differ, every window below
// the MDI client paints again, so that no list, header or line keeps the old ones beside the
// new; the column widths stay as the last refresh measured them.
void readChangedSettings() {
    const LocaleSettings before = localeSettings;
    readLocaleSettings();
    if (std::memcmp(&before, &localeSettings, sizeof before) != 0)
        repaintWithChildren(hwndMDIClient);
}

// Every MDI child but the trash, then the trash, which may empty itself.
BOOL everyWindowMayClose() {
    return queryCloseChildren() && queryCloseTrash(hwndTrash);
}

} // namespace

LRESULT MAINWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        setSessionEnded(FALSE);
        createFrameContents(hwnd);
        return 0;
    case WM_DESTROY:
        deleteDrawingObjects();
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (wParam == SIZEICONIC) break; // an icon keeps the bar as it was
        relayout(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        paintSeparator(hwnd);
        return 0;
    case WM_CLOSE:
        // The close comes once a long operation the user agreed to cancel has stopped.
        if (longOperationRunning()) {
            if (askToCancelLongOperation()) closeFrameAfterOperation();
            return 0;
        }
        // A question still open when the session ended was answered by its end, not the user.
        if (everyWindowMayClose() && !sessionHasEnded()) {
            saveSettings();
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_QUERYENDSESSION:
        // A long operation the user agrees to cancel stops at its next safe point as the
        // session ends; what the trash holds stays on the disk.
        if (longOperationRunning()) return askToCancelLongOperation();
        // Windows is ending: the same questions, but nothing is saved.
        return everyWindowMayClose() ? 1 : 0;
    case WM_ENDSESSION:
        // Agreed to, or unasked (the host window is gone): the quit message ends every loop,
        // and nothing is saved.
        if (wParam) setSessionEnded(TRUE);
        return 0;
    case WM_SYSCOLORCHANGE:
        remakeColourBrushes();
        return 0;
    case WM_CTLCOLOR:
        return colourControl(hwnd, wParam, HIWORD(lParam));
    case WM_WININICHANGE:
        readChangedSettings();
        return 0;
    case WM_DRAWITEM:
        if (wParam >= FIRST_DRIVE_CONTROL && wParam <= LAST_DRIVE_CONTROL) {
            drawDriveButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        }
        return 0;
    case WM_COMMAND:
        runCommand(hwnd, wParam);
        break; // the default frame procedure activates a child chosen from the window list
    case WM_INITMENU:
        updateMenuState(wParam);
        return 0;
    default:
        break;
    }
    return DefFrameProc(hwnd, hwndMDIClient, message, wParam, lParam);
}

#include "trash/trash_window.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/memory_messages.h"
#include "dirwin/list_refresh.h"
#include "dirwin/list_window.h"
#include "trash/trash_list.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/mdi.h>
#include <platform/memory.h>
#include <platform/menu.h>
#include <platform/user.h>

#include <algorithm>

namespace {

// One column, scrolled up and down.
constexpr DWORD TRASH_LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL |
                                   LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
constexpr DWORD TRASH_FRAME_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// In an MDI child's system menu: the separator before Close.
constexpr UINT SEPARATOR_BEFORE_CLOSE = 5;
constexpr int ICON_PICTURE_SIZE = 32;
// Not (pattern xor source): black pixels of the picture take the workspace's inverse.
constexpr DWORD PSXN = 0x00C3006A;
// Red, green and blue of the workspace colour added up: from here on it is bright enough
// for black to show on it.
constexpr int BRIGHT_WORKSPACE = 100;

// The two waste baskets and the context that holds the one drawn, from the trash window's
// creation to its destruction.
HBITMAP bitmapRm;
HBITMAP bitmapRmF;
HDC trashMemDC;

// --- Creation and destruction ------------------------------------------------------------------

// The window is made even when its blocks are not; it then shows nothing and never opens.
void createTrash(HWND window) {
    createListBox(window, TRASH_LIST_STYLE);
    if (!allocateListBlocks(window, TRASH_NAME_POOL_SIZE)) {
        showOutOfLocalHeapForWindow();
        return;
    }
    HLOCAL block = listHeaderOf(window);
    auto* header = static_cast<ListHeader*>(LocalLock(block));
    if (header == nullptr) {
        showCannotLock();
        return;
    }
    *header = ListHeader{};
    header->viewFlags = appSettings.viewFlags;
    LocalUnlock(block);

    bitmapRm = LoadBitmap(instanceHandle, "Rm");
    bitmapRmF = LoadBitmap(instanceHandle, "RmF");
    HDC dc = GetDC(window);
    trashMemDC = CreateCompatibleDC(dc);
    ReleaseDC(window, dc);
    SelectObject(trashMemDC, bitmapRm);
}

void destroyTrash(HWND window) {
    // The context first: a bitmap selected into it could not be deleted.
    DeleteDC(trashMemDC);
    DeleteObject(bitmapRm);
    DeleteObject(bitmapRmF);
    trashMemDC = 0;
    bitmapRm = bitmapRmF = 0;
    freeListBlocks(window);
}

// --- Painting ----------------------------------------------------------------------------------

// The waste basket stretched over the icon, through the workspace brush: white pixels take
// the workspace colour, black ones stay black on a bright workspace and take its inverse on
// a dark one, where black would not show.
void drawTrashIcon(HWND window, HDC dc, const ListHeader& header) {
    SelectObject(trashMemDC, header.count != 0 ? bitmapRmF : bitmapRm);
    LOGBRUSH workspace{};
    GetObject(workspaceBrush, sizeof workspace, &workspace);
    int brightness =
        GetRValue(workspace.lbColor) + GetGValue(workspace.lbColor) + GetBValue(workspace.lbColor);
    DWORD rop = brightness >= BRIGHT_WORKSPACE ? MERGECOPY : PSXN;

    UnrealizeObject(workspaceBrush);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    SetBrushOrg(dc, origin.x, origin.y);
    HGDIOBJ previous = SelectObject(dc, workspaceBrush);
    RECT client;
    GetClientRect(window, &client);
    StretchBlt(dc, client.left, client.top, client.right, client.bottom, trashMemDC, 0, 0,
               ICON_PICTURE_SIZE, ICON_PICTURE_SIZE, rop);
    SelectObject(dc, previous);
}

// The open trash: its totals on white above the list, which is blank while it is empty.
void drawTrashHeader(HWND window, HDC dc, const ListHeader& header) {
    RECT strip = headerStrip(window);
    FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawHeaderRule(dc, window);
    drawListTotals(dc, header, nullptr);
}

void paintTrash(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HLOCAL block = listHeaderOf(window);
    auto* header = block != 0 ? static_cast<const ListHeader*>(LocalLock(block)) : nullptr;
    if (header != nullptr) {
        if (IsIconic(window)) {
            drawTrashIcon(window, dc, *header);
        } else {
            drawTrashHeader(window, dc, *header);
        }
        LocalUnlock(block);
    }
    EndPaint(window, &paint);
}

// --- Opening, closing and size -----------------------------------------------------------------

// The trash opens only while it holds entries, and then with its list brought up to date.
BOOL mayOpen(HWND window) {
    HLOCAL block = listHeaderOf(window);
    auto* header = static_cast<const ListHeader*>(LocalLock(block));
    if (header == nullptr) {
        showCannotLock();
        return FALSE;
    }
    DWORD count = header->count;
    LocalUnlock(block);
    if (count == 0) return FALSE;
    refreshList(window, nullptr);
    return TRUE;
}

// The rest of the program relies on the trash window staying until the program ends, so
// a close that the trash allows only puts it back to its icon.
void closeToIcon(HWND window) {
    if (queryCloseTrash(window) && !IsIconic(window)) {
        SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

struct WindowSize {
    int width;
    int height;
};

// The whole window around a client area of that size.
WindowSize framedSize(int clientWidth, int clientHeight) {
    RECT rect{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, TRASH_FRAME_STYLE, FALSE);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The restored trash: a header and three items, twenty average characters and a picture wide.
WindowSize restoredSize() {
    return framedSize(20 * charWidth + bitmapWidth, 4 * lineHeight);
}

// The open trash may be as wide as its widest path with the scroll bar beside it and as its
// header with every entry selected, and never narrower than it was first made, so that
// dragging its border wider never makes it narrower.
void limitTrackingWidth(HWND window, MINMAXINFO* limits) {
    HLOCAL block = listHeaderOf(window);
    auto* header = static_cast<const ListHeader*>(LocalLock(block));
    if (header == nullptr) return;
    ListHeader allSelected = *header;
    allSelected.selectedCount = header->count;
    allSelected.selectedBytes = header->totalBytes;
    int content = std::max(header->columnWidth + GetSystemMetrics(SM_CXVSCROLL),
                           listTotalsWidth(allSelected));
    LocalUnlock(block);
    limits->ptMaxTrackSize.x = std::max(framedSize(content, 0).width, restoredSize().width);
}

} // namespace

HWND createTrashWindow() {
    SendMessage(hwndMDIClient, WM_SETREDRAW, FALSE, 0);
    // The restored trash sits in the bottom-left corner of the MDI client.
    WindowSize size = restoredSize();
    RECT client;
    GetClientRect(hwndMDIClient, &client);
    MDICREATESTRUCT creation{TRASH_WINDOW_CLASS,
                             "Trash",
                             instanceHandle,
                             0,
                             client.bottom - size.height,
                             size.width,
                             size.height,
                             0,
                             0};
    hwndTrash = static_cast<HWND>(
        SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&creation)));
    SetCursor(arrowCursor);

    // Take away Close and the separator before it: the trash stays until the program ends.
    HMENU systemMenu = GetSystemMenu(hwndTrash, FALSE);
    DeleteMenu(systemMenu, SEPARATOR_BEFORE_CLOSE, MF_BYPOSITION);
    DeleteMenu(systemMenu, SC_CLOSE, MF_BYCOMMAND);

    SendMessage(hwndMDIClient, WM_SETREDRAW, TRUE, 0);
    ShowWindow(hwndTrash, SW_SHOWMINIMIZED);
    return hwndTrash;
}

LRESULT RMWINDOWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createTrash(hwnd);
        return 0;
    case WM_DESTROY:
        destroyTrash(hwnd);
        return 0;
    case WM_SIZE:
        if (wParam != SIZEICONIC) placeListBox(hwnd);
        break; // the MDI places the icon and keeps the maximized child in step
    case WM_SETFOCUS:
        SetFocus(listBoxOf(hwnd));
        break; // the MDI activates the window that got the focus
    case WM_PAINT:
        paintTrash(hwnd);
        return 0;
    case WM_CLOSE:
        closeToIcon(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        if (!queryCloseTrash(hwnd)) return 0;
        break; // the MDI answers that the session may end
    case WM_QUERYOPEN:
        if (!mayOpen(hwnd)) return 0;
        break; // the MDI lets the icon open
    case WM_GETMINMAXINFO:
        limitTrackingWidth(hwnd, reinterpret_cast<MINMAXINFO*>(lParam));
        break; // the MDI sets the maximized size and place
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return ownerDrawItem(message, lParam);
    case WM_COMMAND:
        // A double click or Enter on an item does nothing here.
        if (wParam == LIST_BOX_ID && HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
            updateSelectionTotals(hwnd);
        }
        return 0;
    case WM_MDIACTIVATE:
        trackActivation(hwnd, wParam != 0);
        return 0;
    case WM_REFRESH_LIST:
        return refreshTrash(hwnd);
    default:
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// What the MDI tests share: a frame with the program's kind of menu, an MDI client filling it,
// and document windows that keep an hwndActive of their own through WM_MDIACTIVATE as the
// program's windows do.
#pragma once

#include "user/user_test_support.h"

#include "user/mdi/mdi_classes.h"

#include "display/backend.h"

#include <platform/mdi.h>
#include <platform/menu.h>

#include <string>

// Builds the windows an MDI test works on and gives the test tools to drive and inspect them.
// SetUp registers the classes and makes the frame, then the client, and installs defaultProcedure
// as the Recorder's fallback, which sends a message to the frame, document or plain window default
// by looking at the handle. The static handles are shared by that procedure and the helpers, so
// they must be current before a helper is used. A test then creates documents through the client,
// queues input, runs a loop and reads back places, texts, pixels or logged messages.
class MdiTest : public WindowTest {
  protected:
    // Follows the menu commands 400 to 403 that frameMenu hands out, so the entries the client
    // adds for documents cannot be mistaken for them: the first document gets 404, the next 405.
    static constexpr UINT firstChildId = 404;

    // Static because defaultProcedure is called without a fixture object. They therefore outlive a
    // test, and SetUp has to clear them.
    static inline HWND frame = 0;
    static inline HWND client = 0;
    static inline HMENU windowMenu = 0;
    static inline HWND hwndActive = 0; // as the program keeps it
    // The colour a "SelfIcon" window paints itself with while it is an icon.
    static constexpr COLORREF selfIconColour = RGB(200, 0, 0);

    void SetUp() override {
        WindowTest::SetUp();
        registerMdiClasses();
        registerClass("MdiFrame", 0, COLOR_MENU + 1);
        registerClass("Doc", LoadIcon(0, IDI_QUESTION), COLOR_WINDOW + 1);
        registerClass("SelfIcon", 0, COLOR_APPWORKSPACE + 1);
        // Must happen before a window is made. A handle left from the test before could equal a
        // new window's and send its messages down the wrong branch of defaultProcedure.
        frame = client = 0;
        hwndActive = 0;
        Recorder::fallback() = defaultProcedure;
        makeFrameAndClient();
    }

    static void registerClass(LPCSTR name, HICON icon, int background) {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = Recorder::procedure;
        windowClass.hInstance = 1;
        // A zero icon is what defaultProcedure later finds in GCW_HICON, and it makes the window
        // paint its own icon.
        windowClass.hIcon = icon;
        windowClass.hCursor = LoadCursor(0, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(background);
        windowClass.lpszClassName = name;
        ASSERT_TRUE(RegisterClass(&windowClass));
    }

    static bool isDocument(HWND hwnd) {
        // "SelfIcon" needs 9 bytes with its terminator. A longer class name is cut to 15
        // characters and still equals neither document class.
        char name[16];
        return GetClassName(hwnd, name, sizeof name) > 0 &&
               (std::string(name) == "Doc" || std::string(name) == "SelfIcon");
    }

    // What the frame and the documents pass on, as the program's procedures do.
    static LRESULT defaultProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // While CreateWindow is still making the frame, frame is 0, so the creation messages go to
        // DefWindowProc instead.
        if (hwnd == frame) return DefFrameProc(hwnd, client, message, wParam, lParam);
        if (!isDocument(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
        if (message == WM_MDIACTIVATE) {
            // wParam says whether this document gains or loses the activation. On a switch from
            // one document to another the loser must hear first, or its 0 would wipe out the
            // winner's handle.
            hwndActive = wParam != 0 ? hwnd : 0;
            return 0;
        }
        // A "Doc" has a class icon and falls through to DefMDIChildProc even when iconic.
        if (message == WM_PAINT && IsIconic(hwnd) && GetClassWord(hwnd, GCW_HICON) == 0) {
            paintOwnIcon(hwnd);
            return 0;
        }
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }

    static void paintOwnIcon(HWND hwnd) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window. Without it WM_PAINT would keep coming and a loop
        // that runs until idle would not end.
        const HDC hdc = BeginPaint(hwnd, &paint);
        RECT area;
        GetClientRect(hwnd, &area);
        const HBRUSH brush = CreateSolidBrush(selfIconColour);
        FillRect(hdc, &area, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
    }

    static HMENU frameMenu() {
        const HMENU bar = CreateMenu();
        for (LPCSTR name : {"&File", "&View", "&Options"})
            AppendMenu(bar, MF_POPUP, CreatePopupMenu(), name);
        // Kept in the fixture because the client needs this popup's handle to list its documents
        // in it. It sits at position 3 of the bar.
        windowMenu = CreatePopupMenu();
        AppendMenu(windowMenu, MF_STRING, 400, "&Cascade");
        AppendMenu(windowMenu, MF_STRING, 401, "&Tile");
        AppendMenu(windowMenu, MF_STRING, 402, "&Arrange Icons");
        AppendMenu(windowMenu, MF_STRING, 403, "Close &All");
        AppendMenu(bar, MF_POPUP, windowMenu, "&Windows");
        AppendMenu(bar, MF_POPUP, CreatePopupMenu(), "&Help");
        return bar;
    }

    static void makeFrameAndClient() {
        const HWND made =
            CreateWindow("MdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, frameMenu(), 1, nullptr);
        ASSERT_NE(made, 0);
        // Set before the client is created and before WM_SIZE is sent, since defaultProcedure
        // knows the frame by this handle.
        frame = made;
        // windowMenu has its value by now because frameMenu ran as an argument of the CreateWindow
        // call above.
        CLIENTCREATESTRUCT creation{windowMenu, firstChildId};
        client = CreateWindow("mdiclient", nullptr,
                              WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, 0, 0, 0, 0,
                              frame, static_cast<HMENU>(1), 1, &creation);
        ASSERT_NE(client, 0);
        // The frame's size reached it before the client was there.
        RECT area;
        GetClientRect(frame, &area);
        // DefFrameProc answers WM_SIZE by fitting the client into the frame. This gives the
        // client, made with no size, its real one.
        SendMessage(frame, WM_SIZE, SIZENORMAL, MAKELONG(area.right, area.bottom));
        ShowWindow(frame, SW_SHOWNORMAL);
        runUntilIdle();
    }

    static HWND createDocument(LPCSTR title, RECT place = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0},
                               LPCSTR className = "Doc", LONG style = 0, LPARAM data = 0) {
        // The left edge alone decides. A place of {10, 20, 310, 220} asks for 300 by 200 at (10,
        // 20), while CW_USEDEFAULT there leaves the size to the client too.
        const bool defaultSize = place.left == CW_USEDEFAULT;
        MDICREATESTRUCT creation{className,
                                 title,
                                 1,
                                 place.left,
                                 place.top,
                                 defaultSize ? CW_USEDEFAULT : place.right - place.left,
                                 defaultSize ? CW_USEDEFAULT : place.bottom - place.top,
                                 style,
                                 data};
        return static_cast<HWND>(
            SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&creation)));
    }

    // A window's rectangle in the MDI client's coordinates.
    static RECT placeInClient(HWND hwnd) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        // ScreenToClient converts one point at a time, so the rectangle goes through as two
        // corners.
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        for (POINT& corner : corners)
            ScreenToClient(client, &corner);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    static RECT clientArea() {
        RECT area;
        GetClientRect(client, &area);
        return area;
    }

    static RECT screenRectOf(HWND hwnd) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    static POINT middleOf(const RECT& rect) {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // The icon title a child owns; 0 when it has none.
    static HWND titleOf(HWND icon) {
        // An icon's title is a sibling of the icon in the client and is tied to it by ownership,
        // not by parentage.
        for (HWND hwnd = GetWindow(client, GW_CHILD); hwnd != 0;
             hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
            if (GetWindow(hwnd, GW_OWNER) == icon) return hwnd;
        }
        return 0;
    }

    static std::string textOf(HWND hwnd) {
        char text[128];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    static std::string menuText(HMENU menu, int position) {
        char text[128];
        GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        return text;
    }

    // The program's message loop: the MDI keys, then translation and dispatch.
    static void runProgramLoop() {
        MSG msg;
        // PeekMessage ends the loop once the queue is empty, where a GetMessage loop would wait
        // for more.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            // A key taken here must not be dispatched as well, or the document would also see the
            // Ctrl+F4 that closes it.
            if (TranslateMDISysAccel(client, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static void dragMouse(POINT from, POINT to) {
        moveMouse(from.x, from.y);
        pressMouse(from.x, from.y);
        // A stop halfway gives the drag a move on the way, before the one that reaches the end
        // point.
        moveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
        moveMouse(to.x, to.y);
        releaseMouse(to.x, to.y);
        runUntilIdle();
    }

    static COLORREF screenAt(int x, int y) {
        // The screen keeps red in bits 16 to 23, COLORREF keeps it in the lowest byte. A pixel
        // 0x00C80000 becomes RGB(200, 0, 0), the selfIconColour.
        const std::uint32_t pixel = display::screen().row(y)[x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // Gives the first match, so two results can be compared for order. Rule out -1 first, since it
    // is smaller than a real index.
    static int messageIndex(HWND hwnd, UINT message, WPARAM wParam) {
        const std::vector<LoggedMessage>& log = Recorder::log();
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].hwnd == hwnd && log[i].message == message && log[i].wParam == wParam)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// A window of the platform on the host's display: a multi-column owner-drawn list with a
// selection, then a question box, then a dialog, so a person (or scripts/windowing-demo
// with xdotool) can look at the windowing at work. No program code is used.
#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/program.h>
#include <platform/resource.h>
#include <platform/text.h>
#include <platform/user.h>

#include <initializer_list>

namespace {

// Shows a frame window filled by an owner-drawn list, then a question box, then a dialog. WinMain
// creates the frame and pumps messages; frameProc does the rest. Creating the frame builds the
// list and posts the first of two private messages, and the second is posted once the question is
// answered, so the two boxes open in turn. The list's rows are painted from their index alone.
constexpr HINSTANCE demoInstance = 1;
constexpr WORD listId = 2000;
constexpr UINT askQuestion = WM_USER + 1;
constexpr UINT openDialog = WM_USER + 2;
constexpr int itemCount = 60;
constexpr int itemHeight = 20;
constexpr int columnWidth = 150;

// Set while the frame handles WM_CREATE, because the WM_SIZE handler moves this window.
HWND list;

void drawItem(const DRAWITEMSTRUCT& item) {
    if ((item.itemAction & ODA_DRAWENTIRE) != 0 && item.itemID >= 0) {
        RECT swatch{item.rcItem.left + 4, item.rcItem.top + 4, item.rcItem.left + 16,
                    item.rcItem.top + 16};
        // The colour depends only on the index and repeats every 12 items. Item 13 gives red 40 *
        // 1 = 40 and blue 255 - 20 * 1 = 235. Red peaks at 200 and blue bottoms out at 35, so both
        // fit a byte.
        HBRUSH colour = CreateSolidBrush(RGB(static_cast<BYTE>(40 * (item.itemID % 6)), 96,
                                             static_cast<BYTE>(255 - 20 * (item.itemID % 12))));
        FillRect(item.hDC, &swatch, colour);
        DeleteObject(colour);
        char text[32];
        wsprintf(text, "ENTRY%02d.TXT", item.itemID);
        TextOut(item.hDC, item.rcItem.left + 22, item.rcItem.top + 2, text, lstrlen(text));
        // A full draw paints the unselected look first, then inverts it for a selected item.
        if ((item.itemState & ODS_SELECTED) != 0) InvertRect(item.hDC, &item.rcItem);
    } else if ((item.itemAction & ODA_SELECT) != 0) {
        // Inverting twice restores the pixels, so one inversion serves both selecting and
        // deselecting, without repainting the row.
        InvertRect(item.hDC, &item.rcItem);
    }
}

LRESULT dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CheckDlgButton(dialog, 11, 1);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, wParam);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void runDialog(HWND owner) {
    // Order matters: the label's Alt+P goes to the next control that takes the focus, the edit
    // field.
    static const DialogItemTemplate items[] = {
        {"Static", "&Pattern:", 0xFFFF, SS_LEFT, 8, 10, 40, 10},
        {"Edit", "*.TXT", 10, ES_UPPERCASE | WS_BORDER | WS_TABSTOP, 50, 8, 80, 12},
        {"Button", "&Directories", 11, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 28, 70, 12},
        {"Button", "&Hidden files", 12, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 42, 70, 12},
        {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 24, 62, 40, 14},
        {"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 76, 62, 40, 14},
    };
    static const DialogTemplate demo = dialogTemplate(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 140, 84, "Demo dialog", items);
    const FARPROC procedure = MakeProcInstance(dialogProc, demoInstance);
    DialogBoxIndirect(demoInstance, &demo, owner, procedure);
    // The dialog is modal, so the procedure is no longer needed once the call above returns.
    FreeProcInstance(procedure);
}

void createList(HWND frame) {
    // Created with no size; the frame's WM_SIZE stretches it over the client area.
    list = CreateWindow("ListBox", "",
                        WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                            LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN | LBS_EXTENDEDSEL,
                        0, 0, 0, 0, frame, static_cast<HMENU>(listId), demoInstance, nullptr);
    SendMessage(list, LB_SETCOLUMNWIDTH, columnWidth, 0);
    for (int i = 0; i < itemCount; ++i) {
        // Without LBS_HASSTRINGS the list keeps the last argument as item data, not text. drawItem
        // never reads it.
        SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(i), frame);
    }
    for (int selected : {3, 4, 5, 12}) {
        SendMessage(list, LB_SETSEL, TRUE, selected);
    }
    SetFocus(list);
}

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createList(hwnd);
        // Posted, not sent, so that creation finishes and WinMain can show the frame before the
        // question blocks.
        PostMessage(hwnd, askQuestion, 0, 0);
        return 0;
    case WM_SIZE:
        MoveWindow(list, 0, 0, LOWORD(static_cast<DWORD>(lParam)),
                   HIWORD(static_cast<DWORD>(lParam)), TRUE);
        return 0;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = itemHeight;
        return TRUE;
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case askQuestion:
        MessageBox(hwnd, "Replace C:\\DEMO\\ENTRY03.TXT with the file being copied here?", "Tralo",
                   MB_YESNOCANCEL | MB_ICONQUESTION);
        // Whatever the answer, the dialog follows.
        PostMessage(hwnd, openDialog, 0, 0);
        return 0;
    case openDialog:
        runDialog(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// The platform's main() calls this like a program's entry.
int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASS frameClass{};
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.hCursor = LoadCursor(0, IDC_ARROW);
    frameClass.lpszClassName = "DemoFrame";
    if (!RegisterClass(&frameClass)) return 1;
    HWND frame =
        CreateWindow("DemoFrame", "Tralo windowing demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
    if (frame == 0) return 1;
    ShowWindow(frame, showCommand);
    // Paints the frame now, since the message loop would fetch the posted question ahead of a
    // pending paint.
    UpdateWindow(frame);
    MSG msg;
    // WM_QUIT ends the loop, its wParam carrying the code given to PostQuitMessage.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

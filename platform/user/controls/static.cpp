// The "Static" class: text placed left, centred or right and broken into lines, an icon named
// by the text, or a black rectangle or frame. It takes no input: the mouse goes to what lies
// under it.
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_parent.h"
#include "user/controls/control_store.h"
#include "user/controls/control_text.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

namespace {

ControlStore<HICON>& icons() {
    static ControlStore<HICON> store;
    return store;
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}
// The low four bits hold one kind, not separate flags, so they are compared as a number; flags
// such as SS_NOPREFIX lie above them.
DWORD kindOf(HWND hwnd) {
    return styleOf(hwnd) & 0x0F;
}

// "#n" names the icon by the number n, as resource scripts write it.
LPCSTR iconName(LPCSTR text) {
    if (text[0] != '#' || text[1] == '\0') return text;
    unsigned number = 0;
    for (LPCSTR digit = text + 1; *digit != '\0'; ++digit) {
        // The size test comes before the next digit is added, so the number cannot overflow
        // however long the text is. "#12" gives 12, while "#12a" and "#700000" stay names.
        if (*digit < '0' || *digit > '9' || number > 0xFFFF) return text;
        number = number * 10 + static_cast<unsigned>(*digit - '0');
    }
    return number <= 0xFFFF ? MAKEINTRESOURCE(static_cast<WORD>(number)) : text;
}

// An icon static takes the icon's size, keeping its place.
void loadIcon(HWND hwnd, const CREATESTRUCT& creation) {
    HICON& icon = icons().create(hwnd);
    if (creation.lpszName == nullptr || creation.lpszName[0] == '\0') return;
    icon = LoadIcon(creation.hInstance, iconName(creation.lpszName));
    // If no icon loads, the control keeps the size it was made with and paint draws only the
    // background.
    if (icon != 0) {
        // The flags make SetWindowPos ignore the place and HWND_TOP, so just the size changes.
        SetWindowPos(hwnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int lineX(DWORD kind, int width, int lineWidth) {
    // A line of 30 in a width of 100 starts at 35. One of 120 starts at -10 and is cut at both
    // ends.
    if (kind == SS_CENTER) return (width - lineWidth) / 2;
    if (kind == SS_RIGHT) return width - lineWidth;
    return 0;
}

void drawText(HWND hwnd, HDC dc, const RECT& client) {
    char text[1024];
    // Text past 1023 characters is cut off to fit the buffer with its final zero.
    GetWindowText(hwnd, text, sizeof text);
    const DWORD kind = kindOf(hwnd);
    const MenuLabel label = controlLabel(text, (styleOf(hwnd) & SS_NOPREFIX) == 0);
    const bool wrap = kind != SS_LEFTNOWORDWRAP;
    // Set after paint has called controlColours, so grey replaces a text colour chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int y = 0;
    for (const MenuLabel& line : breakIntoLines(label, client.right, wrap)) {
        drawMenuLabel(dc, lineX(kind, client.right, menuTextWidth(line.text)), y, line);
        y += controlTextHeight();
    }
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    const HBRUSH background = controlColours(hwnd, dc, CTLCOLOR_STATIC);
    switch (kindOf(hwnd)) {
    case SS_ICON:
        FillRect(dc, &client, background);
        // Missing or zero when the control had no text or its icon did not load.
        if (const HICON* icon = icons().find(hwnd); icon != nullptr && *icon != 0) {
            DrawIcon(dc, 0, 0, *icon);
        }
        break;
    case SS_BLACKRECT:
        fillWithSystemColour(dc, client, COLOR_WINDOWFRAME);
        break;
    case SS_BLACKFRAME:
        drawOutline(dc, client, COLOR_WINDOWFRAME);
        break;
    default:
        FillRect(dc, &client, background);
        drawText(hwnd, dc, client);
        break;
    }
    EndPaint(hwnd, &paint);
}

LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The icon is loaded only here, from the text given at creation; a later WM_SETTEXT
        // repaints but does not load another.
        if (kindOf(hwnd) == SS_ICON) loadIcon(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_NCDESTROY:
        icons().destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the background in the parent's brush
    case WM_NCHITTEST:
        // Passes the search for the window under the mouse on to what lies beneath, so a static
        // inside a group or over its parent does not swallow clicks.
        return HTTRANSPARENT;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling runs first, so the new text or state is stored before the repaint
        // is asked for. No erase is needed, as paint fills the background itself.
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void registerStaticClass() {
    registerControlClass("Static", staticProc, 0, IDC_ARROW);
}

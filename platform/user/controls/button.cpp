// The "Button" class: push buttons (the default one with a heavy border), check boxes, radio
// buttons, group boxes, and buttons drawn by their parent (BS_OWNERDRAW). A press shows the
// button pushed in while the mouse stays on it (or Space is held); letting go there clicks
// it, which tells the parent BN_CLICKED and toggles an automatic check box.
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_parent.h"
#include "user/controls/control_store.h"
#include "user/controls/control_text.h"
#include "user/windows/message_params.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/resource.h>

#include <cmath>

namespace {

struct Button {
    int check = 0;
    bool pushed = false;   // shown pressed
    bool tracking = false; // the mouse or Space is held on it
    bool focused = false;
};

ControlStore<Button>& buttons() {
    static ControlStore<Button> store;
    return store;
}

constexpr int checkBoxSize = 12;

DWORD kindOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
}

bool isPushButton(DWORD kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}
bool isCheckBox(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

RECT clientOf(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

MenuLabel labelOf(HWND hwnd) {
    char text[256];
    GetWindowText(hwnd, text, sizeof text);
    return controlLabel(text);
}

UINT ownerDrawState(HWND hwnd, const Button& button) {
    UINT state = 0;
    if (button.pushed) state |= ODS_SELECTED;
    if (button.focused) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
    return state;
}

void sendDrawItem(HWND hwnd, HDC dc, UINT action) {
    const Button* button = buttons().find(hwnd);
    if (button == nullptr) return;
    DRAWITEMSTRUCT record{ODT_BUTTON,
                          GetWindowWord(hwnd, GWW_ID),
                          0,
                          action,
                          ownerDrawState(hwnd, *button),
                          hwnd,
                          dc,
                          clientOf(hwnd),
                          0};
    sendOwnerDrawRecord(hwnd, WM_DRAWITEM, &record);
}

// The label, in the button text colour (gray when disabled), with a dotted frame around it
// while the button has the focus. x, y: its top-left corner.
void drawLabel(HWND hwnd, HDC dc, const MenuLabel& label, int x, int y, bool focused) {
    const COLORREF previous =
        SetTextColor(dc, IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
    drawMenuLabel(dc, x, y, label);
    SetTextColor(dc, previous);
    if (!focused || label.text.empty()) return;
    RECT frame{x - 2, y, x + menuTextWidth(label.text) + 2, y + controlTextHeight()};
    DrawFocusRect(dc, &frame);
}

// A rounded frame (its corner pixels left out), two pixels thick for the default button,
// around a raised face.
void drawPushButton(HWND hwnd, HDC dc, const Button& button, bool isDefault) {
    const RECT r = clientOf(hwnd);
    const int frame = isDefault ? 2 : 1;
    for (int ring = 0; ring < frame; ++ring) {
        const int cut = ring == 0 ? 1 : 0;
        fillWithSystemColour(
            dc, {r.left + cut + ring, r.top + ring, r.right - cut - ring, r.top + ring + 1},
            COLOR_WINDOWFRAME);
        fillWithSystemColour(
            dc, {r.left + cut + ring, r.bottom - ring - 1, r.right - cut - ring, r.bottom - ring},
            COLOR_WINDOWFRAME);
        fillWithSystemColour(
            dc, {r.left + ring, r.top + cut + ring, r.left + ring + 1, r.bottom - cut - ring},
            COLOR_WINDOWFRAME);
        fillWithSystemColour(
            dc, {r.right - ring - 1, r.top + cut + ring, r.right - ring, r.bottom - cut - ring},
            COLOR_WINDOWFRAME);
    }
    RECT face = r;
    InflateRect(&face, -frame, -frame);
    drawButtonFace(dc, face, 2, button.pushed);
    const MenuLabel label = labelOf(hwnd);
    const int shift = button.pushed ? 1 : 0;
    const int x = (r.right - menuTextWidth(label.text)) / 2 + shift;
    const int y = (r.bottom - controlTextHeight()) / 2 + shift;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    drawLabel(hwnd, dc, label, x, y, button.focused);
}

void fillDisc(HDC dc, POINT centre, int diameter, int colourIndex) {
    const double radius = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - radius;
        const int half = static_cast<int>(std::lround(std::sqrt(radius * radius - dy * dy)));
        const int y = centre.y - diameter / 2 + row;
        fillWithSystemColour(dc, {centre.x - half, y, centre.x + half, y + 1}, colourIndex);
    }
}

// A check box crosses its square; a radio button fills the middle of its circle. Held down,
// the mark's outline is doubled.
void drawMark(HDC dc, const RECT& box, DWORD kind, const Button& button) {
    if (kind == BS_RADIOBUTTON) {
        const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        fillDisc(dc, centre, checkBoxSize, COLOR_WINDOWFRAME);
        fillDisc(dc, centre, checkBoxSize - (button.pushed ? 4 : 2), COLOR_WINDOW);
        if (button.check != 0) fillDisc(dc, centre, 4, COLOR_WINDOWTEXT);
        return;
    }
    fillWithSystemColour(dc, box, COLOR_WINDOW);
    drawOutline(dc, box, COLOR_WINDOWFRAME);
    if (button.pushed) {
        RECT inner = box;
        InflateRect(&inner, -1, -1);
        drawOutline(dc, inner, COLOR_WINDOWFRAME);
    }
    if (button.check == 0) return;
    for (int step = 0; step < checkBoxSize - 4; ++step) {
        const int y = box.top + 2 + step;
        fillWithSystemColour(dc, {box.left + 2 + step, y, box.left + 3 + step, y + 1},
                             COLOR_WINDOWTEXT);
        fillWithSystemColour(dc, {box.right - 3 - step, y, box.right - 2 - step, y + 1},
                             COLOR_WINDOWTEXT);
    }
}

void drawCheckOrRadio(HWND hwnd, HDC dc, HBRUSH background, const Button& button, DWORD kind) {
    const RECT r = clientOf(hwnd);
    FillRect(dc, &r, background);
    const bool textLeft = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
    const int top = (r.bottom - checkBoxSize) / 2;
    const int left = textLeft ? r.right - checkBoxSize : 0;
    drawMark(dc, {left, top, left + checkBoxSize, top + checkBoxSize}, kind, button);
    const MenuLabel label = labelOf(hwnd);
    const int x = textLeft ? left - 4 - menuTextWidth(label.text) : checkBoxSize + 4;
    drawLabel(hwnd, dc, label, x, (r.bottom - controlTextHeight()) / 2, button.focused);
}

// A frame whose top line runs through the middle of the title. The inside is left alone: the
// controls it groups lie over it.
void drawGroupBox(HWND hwnd, HDC dc, HBRUSH background) {
    const RECT r = clientOf(hwnd);
    const int height = controlTextHeight();
    drawOutline(dc, {r.left, r.top + height / 2, r.right, r.bottom}, COLOR_WINDOWFRAME);
    const MenuLabel label = labelOf(hwnd);
    if (label.text.empty()) return;
    const RECT title{8, 0, 8 + menuTextWidth(label.text) + 4, height};
    FillRect(dc, &title, background);
    drawLabel(hwnd, dc, label, title.left + 2, 0, false);
}

void drawButton(HWND hwnd, HDC dc, HBRUSH background, const Button& button) {
    const DWORD kind = kindOf(hwnd);
    const RECT client = clientOf(hwnd);
    if (kind == BS_GROUPBOX) {
        drawGroupBox(hwnd, dc, background);
    } else if (kind == BS_OWNERDRAW) {
        FillRect(dc, &client, background);
        sendDrawItem(hwnd, dc, ODA_DRAWENTIRE);
    } else if (isPushButton(kind)) {
        FillRect(dc, &client, background);
        drawPushButton(hwnd, dc, button, kind == BS_DEFPUSHBUTTON);
    } else {
        drawCheckOrRadio(hwnd, dc, background, button, kind);
    }
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    const HBRUSH background = controlColours(hwnd, dc, CTLCOLOR_BTN);
    if (const Button* button = buttons().find(hwnd)) drawButton(hwnd, dc, background, *button);
    EndPaint(hwnd, &paint);
}

// A change of state: an owner-drawn button is told at once of what changed (the parent's
// colours set first); anything else is painted again with the next WM_PAINT.
void drawChange(HWND hwnd, UINT action) {
    if (kindOf(hwnd) != BS_OWNERDRAW || action == ODA_DRAWENTIRE) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    if (!IsWindowVisible(hwnd)) return;
    const HDC dc = GetDC(hwnd);
    controlColours(hwnd, dc, CTLCOLOR_BTN);
    sendDrawItem(hwnd, dc, action);
    ReleaseDC(hwnd, dc);
}

void showPushed(HWND hwnd, bool pushed) {
    Button* button = buttons().find(hwnd);
    if (button == nullptr || button->pushed == pushed) return;
    button->pushed = pushed;
    drawChange(hwnd, ODA_SELECT);
}

void setCheck(HWND hwnd, int check) {
    Button* button = buttons().find(hwnd);
    if (button == nullptr || button->check == check) return;
    button->check = check;
    drawChange(hwnd, ODA_DRAWENTIRE);
}

void clicked(HWND hwnd) {
    const Button* button = buttons().find(hwnd);
    if (button == nullptr) return;
    if (kindOf(hwnd) == BS_AUTOCHECKBOX) setCheck(hwnd, button->check == 0 ? 1 : 0);
    notifyParent(hwnd, BN_CLICKED);
}

void pressed(HWND hwnd) {
    if (kindOf(hwnd) == BS_GROUPBOX) return;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    Button* button = buttons().find(hwnd);
    if (button == nullptr) return;
    button->tracking = true;
    SetCapture(hwnd);
    showPushed(hwnd, true);
}

void mouseMoved(HWND hwnd, POINT point) {
    const Button* button = buttons().find(hwnd);
    if (button == nullptr || !button->tracking || GetCapture() != hwnd) return;
    const RECT client = clientOf(hwnd);
    showPushed(hwnd, PtInRect(&client, point) != FALSE);
}

// Letting go where the button still shows pushed clicks it.
void letGo(HWND hwnd, bool click) {
    Button* button = buttons().find(hwnd);
    if (button == nullptr || !button->tracking) return;
    button->tracking = false;
    const bool wasPushed = button->pushed;
    if (GetCapture() == hwnd) ReleaseCapture();
    showPushed(hwnd, false);
    if (wasPushed && click) clicked(hwnd);
}

void focusChanged(HWND hwnd, bool focused) {
    Button* button = buttons().find(hwnd);
    if (button == nullptr) return;
    button->focused = focused;
    if (!focused) letGo(hwnd, false);
    drawChange(hwnd, ODA_FOCUS);
}

LRESULT dialogCode(DWORD kind) {
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT state(const Button& button) {
    return button.check | (button.pushed ? 0x0004 : 0) | (button.focused ? 0x0008 : 0);
}

void setStyle(HWND hwnd, WPARAM kind, bool redraw) {
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    SetWindowLong(hwnd, GWL_STYLE, (style & ~0x0F) | static_cast<LONG>(kind & 0x0F));
    if (redraw) drawChange(hwnd, ODA_DRAWENTIRE);
}

LRESULT buttonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Button* button = buttons().find(hwnd);
    if (button == nullptr) return 0;
    switch (message) {
    case BM_GETCHECK:
        return isCheckBox(kindOf(hwnd)) || kindOf(hwnd) == BS_RADIOBUTTON ? button->check : 0;
    case BM_SETCHECK:
        setCheck(hwnd, wParam != 0 ? 1 : 0);
        return 0;
    case BM_GETSTATE:
        return state(*button);
    case BM_SETSTATE:
        showPushed(hwnd, wParam != FALSE);
        return 0;
    default: // BM_SETSTYLE
        setStyle(hwnd, wParam, lParam != FALSE);
        return 0;
    }
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        buttons().create(hwnd);
        return 0;
    case WM_NCDESTROY:
        buttons().destroy(hwnd);
        break;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT paints the background in the parent's brush
    case WM_NCHITTEST:
        // A group box is only a picture: the controls under it take the mouse.
        if (kindOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        mouseMoved(hwnd, pointOfParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        letGo(hwnd, true);
        return 0;
    case WM_CANCELMODE:
        letGo(hwnd, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE) break;
        if (Button* button = buttons().find(hwnd); button != nullptr && !button->tracking) {
            button->tracking = true;
            showPushed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam != VK_SPACE) break;
        letGo(hwnd, true);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focusChanged(hwnd, message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        drawChange(hwnd, ODA_DRAWENTIRE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        drawChange(hwnd, ODA_DRAWENTIRE);
        return result;
    }
    case WM_GETDLGCODE:
        return dialogCode(kindOf(hwnd));
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_GETSTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
        return buttonMessage(hwnd, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void registerButtonClass() {
    registerControlClass("Button", buttonProc, CS_DBLCLKS, IDC_ARROW);
}

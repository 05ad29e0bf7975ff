/*
 * Creates, sizes and paints the title windows of minimized MDI children, and passes mouse actions
 * on them to the icon. A title finds its icon through the owner set in createIconTitle, and asks
 * the client's record whether that icon is active. placeIconTitle and paintTitle both take their
 * lines from shownLines, so the window's size fits what is drawn. Since those lines depend on the
 * text and the activation, placeIconTitle has to run again after either changes.
 */
#include "user/mdi/icon_title.h"

#include "user/mdi/mdi_icons.h"
#include "user/mdi/mdi_registry.h"
#include "user/windows/window_class.h"
#include "user/windows/window_table.h"
#include "user/windows/window_tree.h"

#include <platform/gdi.h>
#include <platform/resource.h>

#include <algorithm>

namespace {

constexpr int padding = 2; // around the text

// The system font's.
int lineHeight() {
    // Measured on the desktop's device context, so a title's height can be worked out without a
    // title window.
    const HDC hdc = GetDC(GetDesktopWindow());
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    ReleaseDC(GetDesktopWindow(), hdc);
    return metrics.tmHeight;
}

// The title's parent is the MDI client, so only the owner leads to the icon.
HWND iconOf(HWND title) {
    return GetWindow(title, GW_OWNER);
}

bool iconIsActive(HWND icon) {
    const MdiClient* client = clientOfChild(icon);
    return client != nullptr && client->active == icon;
}

// The lines the title shows now, measured in the device context: the whole title on one line
// while its icon is active, else wrapped to the slot's width, two lines at most.
std::vector<std::string> shownLines(HWND title, HDC hdc) {
    const std::string text = storedTitle(title);
    if (iconIsActive(iconOf(title))) return {text};
    const auto widthOf = [hdc](std::string_view part) {
        return static_cast<int>(
            LOWORD(GetTextExtent(hdc, part.data(), static_cast<int>(part.size()))));
    };
    // The padding is taken off on both sides: a slot of 75 leaves 71 for the text.
    std::vector<std::string> lines = wrapIconTitle(text, iconSlotWidth() - 2 * padding, widthOf);
    if (lines.size() > inactiveTitleLines) lines.resize(inactiveTitleLines);
    // An empty title still counts as one line, which gives its window the height of a line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// The extent packs the width in the low word and the height in the high word.
int textWidth(HDC hdc, const std::string& text) {
    return LOWORD(GetTextExtent(hdc, text.c_str(), static_cast<int>(text.size())));
}

void paintTitle(HWND title) {
    PAINTSTRUCT paint;
    const HDC hdc = BeginPaint(title, &paint);
    RECT area;
    GetClientRect(title, &area);
    const bool active = iconIsActive(iconOf(title));
    // A system colour's index plus one stands for its brush.
    FillRect(hdc, &area,
             static_cast<HBRUSH>((active ? COLOR_ACTIVECAPTION : COLOR_APPWORKSPACE) + 1));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    const std::vector<std::string> lines = shownLines(title, hdc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The client area starts at 0, so its right is its width: a line of 50 in an area of 80
        // starts at 15.
        const int x = (area.right - textWidth(hdc, lines[i])) / 2;
        const int y = padding / 2 + static_cast<int>(i) * lineHeight();
        TextOut(hdc, x, y, lines[i].c_str(), static_cast<int>(lines[i].size()));
    }
    EndPaint(title, &paint);
}

// The signed casts keep coordinates left of or above the window negative: 0xFFFF is read as -1,
// not 65535.
POINT screenPointOf(HWND hwnd, LPARAM lParam) {
    POINT point{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    ClientToScreen(hwnd, &point);
    return point;
}

// Packs a point the way screenPointOf unpacks one, x in the low word and y in the high word.
LPARAM pointParam(POINT point) {
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The title stands for its icon: a click activates it, a drag moves it, a double click opens
// it.
LRESULT ICONTITLEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND icon = iconOf(hwnd);
    switch (message) {
    case WM_MOUSEACTIVATE:
        if (icon != 0) return SendMessage(icon, WM_MOUSEACTIVATE, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        // HTCAPTION in the low bits marks the move as started by the mouse, and the point goes
        // along in screen coordinates, as the tracking measures the mouse there.
        if (icon != 0)
            SendMessage(icon, WM_SYSCOMMAND, SC_MOVE | HTCAPTION,
                        pointParam(screenPointOf(hwnd, lParam)));
        return 0;
    case WM_LBUTTONDBLCLK:
        if (icon != 0)
            SendMessage(icon, WM_SYSCOMMAND, SC_RESTORE, pointParam(screenPointOf(hwnd, lParam)));
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting fills it all
    case WM_PAINT:
        paintTitle(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// The window starts hidden and without a size until placeIconTitle runs. With WS_CHILD the parent
// argument names the client, so the icon is set as owner afterwards.
HWND createIconTitle(HWND icon) {
    const HWND title = CreateWindow("#32772", storedTitle(icon).c_str(), WS_CHILD | WS_CLIPSIBLINGS,
                                    0, 0, 0, 0, GetParent(icon), 0, 0, nullptr);
    if (Window* window = findWindow(title)) setOwner(*window, icon);
    return title;
}

void placeIconTitle(HWND title) {
    const Window* icon = findWindow(iconOf(title));
    if (icon == nullptr) return;
    const RECT iconRect = icon->rect;
    const HDC hdc = GetDC(title);
    const std::vector<std::string> lines = shownLines(title, hdc);
    int width = 0;
    for (const std::string& line : lines)
        width = std::max(width, textWidth(hdc, line));
    ReleaseDC(title, hdc);
    width += 2 * padding;
    const int height = iconTitleHeight(static_cast<int>(lines.size()));
    // Centred on the icon, but within the client where the whole title is wider.
    RECT area;
    GetClientRect(GetParent(title), &area);
    const int centred = (iconRect.left + iconRect.right - width) / 2;
    // Only a title wider than the slot is pushed inside. With a client 300 wide, an icon from 260
    // to 296 and a title of 120, the centred left of 218 becomes 180. A title wider than the
    // client starts at 0.
    const int left =
        width > iconSlotWidth() ? std::max(0, std::min(centred, area.right - width)) : centred;
    MoveWindow(title, left, iconRect.bottom, width, height, TRUE);
    // The colours change with the activation even when the size and place do not, so the whole
    // title is painted again.
    InvalidateRect(title, nullptr, TRUE);
    // Shows the title without activating it.
    if ((GetWindowLong(title, GWL_STYLE) & WS_VISIBLE) == 0) ShowWindow(title, SW_SHOWNA);
}

void iconRenamed(HWND icon) {
    const MdiChild* record = findMdiChild(icon);
    if (record == nullptr || record->title == 0) return;
    // Kept in a local because SetWindowText sends a message, after which the record may no longer
    // be valid.
    const HWND title = record->title;
    SetWindowText(title, storedTitle(icon).c_str());
    placeIconTitle(title);
}

// Two lines of 16 give 34; paintTitle puts half of the padding above the first line.
int iconTitleHeight(int lines) {
    return lines * lineHeight() + padding;
}

// Takes lines off the front of the text until none is left. If each character is 1 wide and
// maxWidth is 8, "REPORT.TXT" first fits as "REPORT.T", is cut back after the dot to "REPORT.",
// and leaves "TXT".
std::vector<std::string> wrapIconTitle(std::string_view text, int maxWidth,
                                       const std::function<int(std::string_view)>& widthOf) {
    std::vector<std::string> lines;
    const auto skipBlanks = [&text] {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    };
    skipBlanks();
    while (!text.empty()) {
        // Each line takes at least one character, even one wider than maxWidth; otherwise the loop
        // would not end.
        std::size_t fits = 1;
        while (fits < text.size() && widthOf(text.substr(0, fits + 1)) <= maxWidth)
            ++fits;
        // A blank just behind the line is already a good place to cut, so only a cut inside a word
        // looks back for a better one.
        if (fits < text.size() && text[fits] != ' ') {
            const std::size_t cut = text.substr(0, fits).find_last_of(" \\.");
            // A backslash or dot at the very start is no use as a cut, since it would stand alone
            // on its line.
            if (cut != std::string_view::npos && cut > 0) fits = cut + 1;
        }
        std::string line(text.substr(0, fits));
        // Blanks left at the end would count in the width and shift the centred line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(std::move(line));
        text.remove_prefix(fits);
        skipBlanks();
    }
    return lines;
}

void registerIconTitleClass() {
    WNDCLASS windowClass{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double click could not
    // open the icon.
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = ICONTITLEPROC;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.lpszClassName = "#32772";
    registerSystemClass(windowClass);
}

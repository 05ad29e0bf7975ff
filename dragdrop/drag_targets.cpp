#include "dragdrop/drag_targets.h"

#include "base/app_windows.h"
#include "base/frame_objects.h"
#include "base/local_buffer.h"
#include "dragdrop/list_geometry.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstdlib>
#include <cstring>

DragState dragState;

namespace {

// GetClassName is asked for at most 12 characters.
constexpr int CLASS_NAME_SIZE = 13;

enum class Verdict {
    Accepted,  // highlighted as the target: Files
    Refused,   // no target here: Halt
    Abandoned, // the drag is over
};

// What lies under the mouse.
struct Hover {
    POINT screen;
    HWND window;
    char className[CLASS_NAME_SIZE];
    int hitCode;
};

bool hasClass(const Hover& hover, LPCSTR className) {
    return lstrcmpi(hover.className, className) == 0;
}

void showCursor(LPCSTR name) {
    SetCursor(LoadCursor(instanceHandle, name));
}

// --- Highlights --------------------------------------------------------------------------------

// A focus rectangle inverts what it covers, so drawing it again removes it.
void drawFocus(HWND window, const RECT& rect) {
    HDC dc = GetDC(window);
    DrawFocusRect(dc, &rect);
    ReleaseDC(window, dc);
}

void highlightClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    drawFocus(window, client);
}

void highlightPosition(HWND listBox, int position) {
    drawFocus(listBox, visiblePositionRect(listBox, position));
}

// --- What lies under the mouse -----------------------------------------------------------------

Hover hoverAt(HWND sourceList, POINT point) {
    Hover hover{};
    hover.screen = point;
    ClientToScreen(sourceList, &hover.screen);
    hover.window = WindowFromPoint(hover.screen);
    GetClassName(hover.window, hover.className, CLASS_NAME_SIZE);
    LPARAM screenParam =
        MAKELONG(static_cast<WORD>(hover.screen.x), static_cast<WORD>(hover.screen.y));
    hover.hitCode = static_cast<int>(SendMessage(hover.window, WM_NCHITTEST, 0, screenParam));
    return hover;
}

// The visible position of the list item under the mouse; -1 for none.
int positionUnder(const Hover& hover) {
    POINT client = hover.screen;
    ScreenToClient(hover.window, &client);
    return visiblePositionAt(hover.window, client);
}

bool staysOnTarget(const Hover& hover) {
    if (hover.window == 0) return false;
    if (hover.window == dragState.targetTitle) return true;
    if (hover.window != dragState.targetWindow) return false;
    if (hasClass(hover, "ListBox")) return positionUnder(hover) + 1 == dragState.targetItem;
    return hover.hitCode == HTCLIENT || IsIconic(hover.window);
}

// The edges of the MDI client's area count as inside it.
bool outsideMdiClient(POINT screen) {
    RECT client;
    GetClientRect(hwndMDIClient, &client);
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(hwndMDIClient, &topLeft);
    ClientToScreen(hwndMDIClient, &bottomRight);
    return screen.x < topLeft.x || screen.x > bottomRight.x || screen.y < topLeft.y ||
           screen.y > bottomRight.y;
}

// --- Directories -------------------------------------------------------------------------------

BOOL readDirectory(HWND window, LocalBuffer* directory) {
    int length = GetWindowTextLength(window);
    if (!allocateLocalBuffer(directory, static_cast<UINT>(length + 1))) return FALSE;
    GetWindowText(window, directory->text, length + 1);
    cutToDirectory(directory->text);
    return TRUE;
}

// A window takes the drop as a directory unless it is the window the drag started in or
// shows the same directory.
Verdict judgeDirectory(HWND window, HWND sourceWindow) {
    if (window == sourceWindow) return Verdict::Refused;
    LocalBuffer directory;
    LocalBuffer sourceDirectory;
    if (!readDirectory(window, &directory)) return Verdict::Abandoned;
    if (!readDirectory(sourceWindow, &sourceDirectory)) {
        freeLocalBuffer(&directory);
        return Verdict::Abandoned;
    }
    // Titles are upper case, but a directory is the same whatever case names it.
    bool same = lstrcmpi(directory.text, sourceDirectory.text) == 0;
    freeLocalBuffer(&sourceDirectory);
    freeLocalBuffer(&directory);
    return same ? Verdict::Refused : Verdict::Accepted;
}

// --- The targets -------------------------------------------------------------------------------

// The title that the MDI client made for an icon: its owner is the icon.
HWND titleOfIcon(HWND icon) {
    for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char className[CLASS_NAME_SIZE] = "";
        GetClassName(child, className, CLASS_NAME_SIZE);
        if (lstrcmpi(className, ICON_TITLE_CLASS) == 0 && GetWindow(child, GW_OWNER) == icon) {
            return child;
        }
    }
    return 0;
}

// An icon or its title: both are highlighted, and the drop goes to the icon's directory.
Verdict targetIcon(const Hover& hover, HWND sourceWindow) {
    bool onTitle = hasClass(hover, ICON_TITLE_CLASS);
    HWND icon = onTitle ? GetWindow(hover.window, GW_OWNER) : hover.window;
    if (icon == 0 || icon == hwndMDIClient || icon == hwndFree) return Verdict::Refused;
    Verdict verdict = judgeDirectory(icon, sourceWindow);
    if (verdict != Verdict::Accepted) return verdict;
    HWND title = onTitle ? hover.window : titleOfIcon(icon);
    highlightClient(icon);
    dragState.targetWindow = icon;
    if (title != 0) {
        highlightClient(title);
        dragState.targetTitle = title;
    }
    return Verdict::Accepted;
}

// Any item of a directory list takes the drop (a subdirectory, ".." or a file), but not one
// of the items being dragged.
Verdict targetListItem(const Hover& hover, HWND sourceList) {
    int position = positionUnder(hover);
    if (position < 0) return Verdict::Refused;
    if (hover.window == sourceList) {
        LRESULT top = SendMessage(sourceList, LB_GETTOPINDEX, 0, 0);
        if (SendMessage(sourceList, LB_GETSEL, static_cast<WPARAM>(top + position), 0) > 0) {
            return Verdict::Refused;
        }
    }
    highlightPosition(hover.window, position);
    dragState.targetWindow = hover.window;
    dragState.targetItem = static_cast<std::int16_t>(position + 1);
    return Verdict::Accepted;
}

// A directory window through its header strip, or the open trash through any part of it.
Verdict targetWholeWindow(const Hover& hover, HWND sourceWindow) {
    HWND window = hasClass(hover, "ListBox") ? GetParent(hover.window) : hover.window;
    // Only the MDI children name a directory (or the trash) by their title.
    if (GetParent(window) != hwndMDIClient) return Verdict::Refused;
    Verdict verdict = judgeDirectory(window, sourceWindow);
    if (verdict != Verdict::Accepted) return verdict;
    highlightClient(window);
    dragState.targetWindow = window;
    return Verdict::Accepted;
}

Verdict findTarget(const Hover& hover, HWND sourceList) {
    if (hasClass(hover, "Button") && driveNumberOfButton(hover.window) >= 0) {
        highlightClient(hover.window);
        dragState.targetWindow = hover.window;
        return Verdict::Accepted;
    }
    if (hover.window == 0 || hover.window == hwndMDIClient || hover.window == hwndFree) {
        return Verdict::Refused;
    }
    if (outsideMdiClient(hover.screen)) return Verdict::Refused;
    HWND sourceWindow = GetParent(sourceList);
    if (IsIconic(hover.window) || hasClass(hover, ICON_TITLE_CLASS)) {
        return targetIcon(hover, sourceWindow);
    }
    // A caption, a border, a scroll bar.
    if (hover.hitCode != HTCLIENT) return Verdict::Refused;
    if (hasClass(hover, "ListBox") && GetParent(hover.window) != hwndTrash) {
        return targetListItem(hover, sourceList);
    }
    return targetWholeWindow(hover, sourceWindow);
}

} // namespace

void holdPress(HWND listBox, POINT point, int position, WPARAM keys) {
    dragState = DragState{};
    dragState.pressed = 1;
    dragState.pressPoint = point;
    dragState.pressPosition = position;
    dragState.pressKeys = keys;
    SetCapture(listBox);
}

bool leftPressSquare(POINT point) {
    // The square of a double click, centred on the press.
    int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    return std::abs(point.x - dragState.pressPoint.x) > halfWidth ||
           std::abs(point.y - dragState.pressPoint.y) > halfHeight;
}

void beginDrag(HWND listBox) {
    int position = dragState.pressPosition;
    dragState = DragState{};
    highlightPosition(listBox, position);
    dragState.dragging = 1;
    dragState.targetWindow = listBox;
    dragState.targetItem = static_cast<std::int16_t>(position + 1);
    dragState.targetTitle = 0;
    showCursor("Files");
}

void followDrag(HWND sourceList, POINT point) {
    Hover hover = hoverAt(sourceList, point);
    if (staysOnTarget(hover)) return;
    removeTargetHighlight();
    Verdict verdict = findTarget(hover, sourceList);
    if (verdict == Verdict::Abandoned) {
        endDrag();
        return;
    }
    showCursor(verdict == Verdict::Accepted ? "Files" : "Halt");
}

void removeTargetHighlight() {
    if (dragState.targetItem != 0) {
        highlightPosition(dragState.targetWindow, dragState.targetItem - 1);
    } else {
        if (dragState.targetWindow != 0) highlightClient(dragState.targetWindow);
        if (dragState.targetTitle != 0) highlightClient(dragState.targetTitle);
    }
    forgetTarget();
}

void forgetTarget() {
    dragState.targetWindow = 0;
    dragState.targetItem = 0;
    dragState.targetTitle = 0;
}

void forgetDrag() {
    dragState = DragState{};
}

void endDrag() {
    SetCursor(arrowCursor);
    forgetDrag();
    ReleaseCapture();
}

int driveNumberOfButton(HWND window) {
    for (int drive = 0; drive < DRIVE_LETTERS; ++drive) {
        if (driveButtons[drive] != 0 && driveButtons[drive] == window) return drive;
    }
    return -1;
}

void cutToDirectory(LPSTR title) {
    LPSTR backslash = std::strrchr(title, '\\');
    if (backslash != nullptr) *backslash = '\0';
}

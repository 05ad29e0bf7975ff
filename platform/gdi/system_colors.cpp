#include "gdi/system_colors.h"

#include <platform/gdi.h>

#include <array>

namespace gdi {

namespace {

// The standard scheme of the time: white windows and menus, black text, a dark blue active
// caption, a light grey workspace and buttons.
std::array<COLORREF, systemColorCount>& colors() {
    static std::array<COLORREF, systemColorCount> scheme{
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(192, 192, 192), // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(192, 192, 192), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
    };
    return scheme;
}

SystemColorListener& listener() {
    static SystemColorListener current = nullptr;
    return current;
}

bool isSystemColor(int index) {
    return index >= 0 && index < systemColorCount;
}

} // namespace

void setSystemColorListener(SystemColorListener newListener) {
    listener() = newListener;
}

} // namespace gdi

using namespace gdi;

DWORD GetSysColor(int index) {
    return isSystemColor(index) ? colors()[index] : 0;
}

void SetSysColors(int count, const int* indices, const COLORREF* newColors) {
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (!isSystemColor(indices[i])) continue;
        colors()[indices[i]] = newColors[i];
        changed = true;
    }
    if (changed && listener() != nullptr) listener()();
}

// The sizes of the screen and of the parts the platform draws around windows. The caption
// and the menu bar are one line of the system font (16 pixels) with 2 pixels above and below.
#include <platform/user.h>

#include "display/backend.h"

namespace {

constexpr int border = 1;
constexpr int dialogFrame = 4;
constexpr int thickFrame = 4;
constexpr int caption = 20;
constexpr int menuBar = 20;
constexpr int scrollBar = 16;
constexpr int captionBox = caption - 1;
constexpr int icon = 32;
constexpr int doubleClickSpan = 4;
constexpr int minimumTrackWidth = 100;

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return display::screen().width();
    case SM_CYSCREEN:
        return display::screen().height();
    case SM_CYFULLSCREEN:
        return display::screen().height() - caption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return scrollBar;
    case SM_CYCAPTION:
        return caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return dialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return thickFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return icon;
    case SM_CYMENU:
        return menuBar;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return captionBox;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return minimumTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return caption + 2 * thickFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return doubleClickSpan;
    default:
        return 0;
    }
}

// The user holding the mouse on a scroll bar: an arrow or the shaft scrolls at once and again
// while held (on the host; the headless screen has no clock), the thumb follows the mouse and
// reports where it is. Runs its own message loop with the mouse captured until the release;
// other windows go on painting meanwhile.
#pragma once

#include "user/controls/scroll_bar_parts.h"

// A bar that can be pressed: a window's own bar or a ScrollBar control. Coordinates are those
// of the device context the bar is drawn in.
class ScrollBarSite {
  public:
    virtual ~ScrollBarSite() = default;
    // The window that holds the mouse while the bar is pressed.
    virtual HWND window() const = 0;
    virtual RECT area() const = 0;
    virtual bool vertical() const = 0;
    virtual ScrollRange range() const = 0;
    virtual POINT fromScreen(POINT point) const = 0;
    virtual void paint(const ScrollBarLayout& layout, ScrollPart pressed) = 0;
    // WM_HSCROLL or WM_VSCROLL with the code and position.
    virtual void scroll(WPARAM code, int position) = 0;
};

// pressedAt: the press, in screen coordinates.
void trackScrollBarPress(ScrollBarSite& site, POINT pressedAt);

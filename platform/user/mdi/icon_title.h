// Icon titles: the window of class "#32772" below a minimized MDI child that shows its
// title. It is a child of the MDI client, owned by the icon, and goes with it. While the icon
// is inactive its text is wrapped to the width of an icon's slot, two lines at most; while it
// is active the whole title shows on one line, on the active caption's colours.
#pragma once

#include <platform/user.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int inactiveTitleLines = 2;

// Made hidden; placeIconTitle shows it.
HWND createIconTitle(HWND icon);
// Below its icon, centred on it, as large as its text; shown, and painted again.
void placeIconTitle(HWND title);
// The icon's title changed.
void iconRenamed(HWND icon);
// The height of a title of that many lines.
int iconTitleHeight(int lines);

// The text cut into lines no wider than maxWidth, after a blank, a backslash or a dot where
// one fits, else where the width ends; blanks at the cuts are dropped.
std::vector<std::string> wrapIconTitle(std::string_view text, int maxWidth,
                                       const std::function<int(std::string_view)>& widthOf);

// Registers "#32772" among the system's classes.
void registerIconTitleClass();

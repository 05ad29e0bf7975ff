// A maximized MDI child: it fills the client with its caption and frame out of sight, and the
// frame lends it its menu bar, the child's system menu in front of the frame's items and its
// Restore command at the bar's end, shown as the pictures of its system menu box and restore
// box, and its title: "frame - [child]".
#pragma once

#include <platform/user.h>

// WM_GETMINMAXINFO's maximized size and place, which leave the caption above the client.
void setMaximizedLimits(HWND child, MINMAXINFO& limits);
// WM_SIZE: the child was maximized (a child maximized before is restored), or is no longer.
void childMaximized(HWND child);
void childNoLongerMaximized(HWND child);
// The maximized child's title changed: so does the frame's.
void maximizedChildRenamed(HWND child);
// The frame's own title changed (its WM_SETTEXT): kept apart while a child is maximized;
// false when none is, and the frame keeps the text as usual.
bool keepFrameTitle(HWND client, LPCSTR title);
// The client's size changed: the maximized child fills it again.
void refitMaximizedChild(HWND client);

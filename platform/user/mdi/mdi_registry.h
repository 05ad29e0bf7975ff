// The MDI's own records: for each MDI client, its children in the order of their ids, the
// active and the maximized one and what the frame lends a maximized child; for each child,
// its icon title and where its icon went.
//
// Records are looked up again after every call that may run a window procedure, which may
// create or destroy children; pointers to them are never kept across such calls.
#pragma once

#include <platform/mdi.h>

#include <optional>
#include <string>
#include <vector>

struct MdiChild {
    HWND window = 0;
    HWND title = 0;                   // its icon title while it is minimized
    std::optional<POINT> iconPlace;   // where its icon was last, in client coordinates
    std::vector<HWND> hiddenChildren; // its own children, kept out of sight while an icon
};

struct MdiClient {
    HWND window = 0;
    HMENU windowMenu = 0;
    UINT firstChildId = 0;
    int windowMenuOwnItems = -1;    // the popup's items before the window list; -1 until listed
    std::vector<MdiChild> children; // by id
    HWND active = 0;
    HWND maximized = 0;
    HMENU lentSystemMenu = 0; // the maximized child's system menu in the frame's menu bar
    std::optional<std::string> frameTitle; // the frame's own title while a child is maximized
    int defaultPlacements = 0; // children placed by default so far: the next cascade step
    int lastHeight = -1;       // the client's height as last seen, to keep icons at the bottom
};

// A window that exists and is not on its way out (between its WM_DESTROY and its end).
bool isLiveWindow(HWND hwnd);

MdiClient* findMdiClient(HWND client);
MdiClient& addMdiClient(HWND client, const CLIENTCREATESTRUCT& creation);
void removeMdiClient(HWND client);

// The record of an MDI child; nullptr for any other window (an icon title among them).
MdiChild* findMdiChild(HWND child);
// The client an MDI child belongs to; nullptr for any other window.
MdiClient* clientOfChild(HWND child);

// The MDI child whose icon title that is; nullptr for any other window.
MdiChild* childWithIconTitle(HWND title);
// The client's children that are shown, front first (icons among them).
std::vector<HWND> shownChildrenFrontFirst(HWND client);

// A window's title as the platform keeps it (what the window list and icon titles show).
std::string storedTitle(HWND hwnd);

// What the menus give the window manager: the class menus of new windows, the menu bar in
// the non-client area, the tracking of SC_MOUSEMENU and SC_KEYMENU, and the popup class.
#pragma once

// Installs the menus' non-client hooks, registers the popup menu class and listens for windows
// going away (their system menus go with them). Called once, with the system classes
// (system_classes.cpp).
void registerMenuSystem();

// The MDI's system classes, "MDIClient" and "#32772", with what they need of the window
// manager: the tracking of moves and sizes, and word of every window that goes.
#pragma once

// Registers them once; later calls do nothing.
void registerMdiClasses();

// The system colours, for the window manager's listener on changes.
#pragma once

namespace gdi {

constexpr int systemColorCount = 19; // COLOR_SCROLLBAR .. COLOR_BTNTEXT

// Called after SetSysColors has changed the colours; the window manager announces the change
// to the program's windows (WM_SYSCOLORCHANGE).
using SystemColorListener = void (*)();
void setSystemColorListener(SystemColorListener listener);

} // namespace gdi

// The desktop's bell for the host window: SDL has none. Kept apart from the rest of the back
// end, as the X11 headers it needs define names such as None and Bool as macros.
#pragma once

struct SDL_Window;

namespace display {

// Rings the bell at the volume the user set (or shows it, where the desktop makes it visual);
// nothing on a host without one, such as Wayland.
void ringDesktopBell(SDL_Window* window);

} // namespace display

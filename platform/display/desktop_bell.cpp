/*
 * Rings the bell through Xlib when the window is an X11 one.
 */
#include "display/desktop_bell.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace display {

void ringDesktopBell(SDL_Window* window) {
    SDL_SysWMinfo host;
    // SDL_GetWindowWMInfo needs the caller's version filled in first.
    SDL_VERSION(&host.version);
    if (SDL_GetWindowWMInfo(window, &host) != SDL_TRUE || host.subsystem != SDL_SYSWM_X11) return;
    XBell(host.info.x11.display, 0);
    // Xlib buffers requests; without the flush the bell could sound late.
    XFlush(host.info.x11.display);
}

} // namespace display

#include "display/x_window_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace display {
namespace {

// One host window per process; only the X error handler and these two touch it.
Window watchedWindow = 0;
bool gone = false;
XErrorHandler previousHandler = nullptr;

// A request on the destroyed window (a drawing, a cursor, SDL's own input requests) is
// answered by marking it gone; every other error goes where it went before.
int noteErrorOnWatchedWindow(Display* display, XErrorEvent* error) {
    if (watchedWindow != 0 && error->resourceid == watchedWindow) {
        gone = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

} // namespace

void watchForDestruction(SDL_Window* window) {
    SDL_SysWMinfo host;
    SDL_VERSION(&host.version);
    if (SDL_GetWindowWMInfo(window, &host) != SDL_TRUE || host.subsystem != SDL_SYSWM_X11) return;
    watchedWindow = host.info.x11.window;
    gone = false;
    if (previousHandler == nullptr) previousHandler = XSetErrorHandler(noteErrorOnWatchedWindow);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool tellsWindowGone(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) gone = true;
    }
    return gone;
}

bool watchedWindowGone() {
    return gone;
}

} // namespace display

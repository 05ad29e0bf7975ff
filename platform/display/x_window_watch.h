// The host window's X window destroyed by another client (a window manager's forced close,
// `xdotool windowclose`). Xlib's own answer to the requests that then fail is to end the
// process; instead the back end learns that the window is gone and ends the session. Kept
// apart from the rest of the back end, as the X11 headers define names such as None and Bool
// as macros.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace display {

// From now on an X error about the window's X window marks it gone instead of ending the
// process, and its destruction arrives among SDL's events. Nothing on a host without X11.
void watchForDestruction(SDL_Window* window);

// Whether the event tells that the watched window was destroyed; also true once an X
// request on it failed.
bool tellsWindowGone(const SDL_Event& event);
bool watchedWindowGone();

} // namespace display

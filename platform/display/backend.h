// The display back end: the one screen the platform draws into, and the host's input.
//
// Two back ends exist: the host window (SDL2) and a headless screen in memory for tests and
// tools. The rest of the platform sees only this interface and never includes SDL.
#pragma once

#include "display/cursor_image.h"
#include "display/framebuffer.h"
#include "display/host_event.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace display {

class Backend {
  public:
    explicit Backend(Framebuffer framebuffer) : framebuffer_(std::move(framebuffer)) {}
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Framebuffer& framebuffer() { return framebuffer_; }

    // Shows the changed parts of the framebuffer (screen pixels) to the user.
    virtual void present(std::span<const RECT> changed) = 0;
    // The next input, waiting at most timeoutMilliseconds (< 0: until there is one; 0: only
    // what already waits). false when none came.
    virtual bool waitEvent(HostEvent& event, int timeoutMilliseconds) = 0;
    // The mouse pointer's picture; nullptr hides it. The image must outlive the back end.
    virtual void setCursor(const CursorImage* image) = 0;
    // The host window's title, in the Windows character set.
    virtual void setTitle(const char* title) = 0;
    // Ends a waitEvent of the platform's thread with a Wake event; callable from any thread.
    virtual void wake() = 0;
    // The clipboard's text, in the Windows character set.
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(std::string_view text) = 0;
    // Sounds the desktop's bell, where the host has one.
    virtual void beep() = 0;

  private:
    Framebuffer framebuffer_;
};

// The back end, chosen at the first call: headless when TRALO_HEADLESS=1 is set or a test
// chose it, else the host window. Without a host display the program stops with a message.
Backend& backend();
// The back end if one was chosen yet, else nullptr.
Backend* currentBackend();
// Replaces the back end (useHeadless of display_testing.h, in the testing library).
void replaceBackend(std::unique_ptr<Backend> replacement);

inline Framebuffer& screen() {
    return backend().framebuffer();
}

// Notes a changed part of the screen; nothing reaches the host until presentChanges.
void markChanged(const RECT& changed);
// Hands everything changed since the last call to the back end.
void presentChanges();
// presentChanges, then the back end's waitEvent: the host sees the screen before the platform
// waits for the user.
bool waitHostEvent(HostEvent& event, int timeoutMilliseconds);

} // namespace display

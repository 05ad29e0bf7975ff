// The headless back end: the screen in memory, and the input a test gives it.
#pragma once

#include "display/backend.h"

#include <deque>
#include <string>
#include <vector>

namespace display {

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height);

    // Nothing to show; the parts are kept so that tests can see what would be shown.
    void present(std::span<const RECT> changed) override;
    // Only injected input exists, so it never waits: false as soon as none is left.
    bool waitEvent(HostEvent& event, int timeoutMilliseconds) override;
    void setCursor(const CursorImage* image) override { cursor_ = image; }
    void setTitle(const char* title) override { title_ = title; }
    // Nothing waits headless: whoever changes a watched file is already on the one thread.
    void wake() override {}
    // A clipboard of its own, which tests fill and read.
    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(std::string_view text) override { clipboard_ = text; }
    void beep() override {}

    // Input waits here, in order, until the platform takes it (display_testing.h of the
    // testing library puts it here as a keyboard and a mouse would send it).
    void inject(const HostEvent& event) { events_.push_back(event); }

    const std::vector<RECT>& lastPresented() const { return presented_; }
    const CursorImage* cursor() const { return cursor_; }
    const std::string& title() const { return title_; }

  private:
    std::deque<HostEvent> events_;
    std::vector<RECT> presented_;
    const CursorImage* cursor_ = nullptr;
    std::string title_;
    std::string clipboard_;
};

// The headless back end in use (choosing the back end if none was yet); nullptr when the
// host window is.
HeadlessBackend* headlessBackend();

} // namespace display

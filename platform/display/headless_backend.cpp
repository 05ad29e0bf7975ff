/*
 * Serves as a screen without a window: presenting only records rectangles, and events come from a
 * queue in the order they were injected.
 */
#include "display/headless_backend.h"

namespace display {

HeadlessBackend::HeadlessBackend(int width, int height) : Backend(Framebuffer(width, height)) {}

void HeadlessBackend::present(std::span<const RECT> changed) {
    // Replaces the earlier rectangles, so only the latest call can be inspected.
    presented_.assign(changed.begin(), changed.end());
}

bool HeadlessBackend::waitEvent(HostEvent& event, int) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

HeadlessBackend* headlessBackend() {
    return dynamic_cast<HeadlessBackend*>(&backend());
}

} // namespace display

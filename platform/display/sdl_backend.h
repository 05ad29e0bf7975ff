// The host window back end: one resizable SDL2 window that is the screen.
#pragma once

#include "display/backend.h"

#include <memory>
#include <string>

namespace display {

struct HostWindowOptions {
    int width = 800; // screen pixels
    int height = 600;
    int scale = 1; // host pixels per screen pixel, for high-dpi displays
};

// The options the host window opens with: those set last, else the defaults with the scale
// from TRALO_SCALE when it is set.
HostWindowOptions hostWindowOptions();
// Must come before the first drawing to take effect.
void setHostWindowOptions(const HostWindowOptions& options);

// nullptr, with the reason in error, when no host window can be opened.
std::unique_ptr<Backend> openHostWindow(const HostWindowOptions& options, std::string& error);

} // namespace display

// Pictures of the screen as PNG files.
#pragma once

#include "display/framebuffer.h"

namespace display {

// Writes the part of the framebuffer inside area as an RGB PNG file. false when the file
// cannot be written or the area holds no pixel of the framebuffer.
bool writePng(const Framebuffer& framebuffer, const RECT& area, const char* path);

} // namespace display

#include "user/host_clipboard.h"

#include "display/headless_backend.h"
#include "display/utf8.h"

// The display back end offers no clipboard, so the host's is reached here, on the same SDL
// that the host window runs on.
#include <SDL2/SDL.h>

namespace {

std::string& headlessClipboard() {
    static std::string text;
    return text;
}

} // namespace

std::string clipboardText() {
    if (display::headlessBackend() != nullptr) return headlessClipboard();
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string ansi = display::utf8ToAnsi(text);
    SDL_free(text);
    return ansi;
}

void setClipboardText(std::string_view text) {
    if (display::headlessBackend() != nullptr) {
        headlessClipboard() = text;
        return;
    }
    SDL_SetClipboardText(display::ansiToUtf8(text).c_str());
}

/*
 * Keeps no text itself; both calls go straight to the back end.
 */
#include "user/input/host_clipboard.h"

#include "display/backend.h"

std::string clipboardText() {
    return display::backend().clipboardText();
}

void setClipboardText(std::string_view text) {
    display::backend().setClipboardText(text);
}

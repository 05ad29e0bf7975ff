/*
 * Holds the one back end and the list of screen parts changed since the last present. The back end
 * is made at first use, from the environment and the window options. Drawing only notes damage;
 * waiting for input flushes it to the back end first.
 */
#include "display/backend.h"

#include "display/damage_list.h"
#include "display/headless_backend.h"
#include "display/sdl_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace display {

namespace {

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> chosen;
    return chosen;
}

DamageList& damage() {
    static DamageList changed;
    return changed;
}

bool headlessAsked() {
    const char* value = std::getenv("TRALO_HEADLESS");
    // Only the exact value 1 counts: with TRALO_HEADLESS=0 the host window is still opened.
    return value != nullptr && std::string(value) == "1";
}

std::unique_ptr<Backend> chooseBackend() {
    const HostWindowOptions options = hostWindowOptions();
    if (headlessAsked()) return std::make_unique<HeadlessBackend>(options.width, options.height);
    std::string error;
    std::unique_ptr<Backend> host = openHostWindow(options, error);
    if (!host) {
        std::fprintf(stderr,
                     "Tralo: cannot open the host window (%s).\n"
                     "Run it where a display is available, or set TRALO_HEADLESS=1.\n",
                     error.c_str());
        std::exit(1);
    }
    return host;
}

} // namespace

Backend& backend() {
    if (!current()) current() = chooseBackend();
    return *current();
}

Backend* currentBackend() {
    return current().get();
}

void replaceBackend(std::unique_ptr<Backend> replacement) {
    current() = std::move(replacement);
    // Damage noted for the old screen is dropped, as its rectangles do not describe the new
    // framebuffer.
    damage().take();
}

void markChanged(const RECT& changed) {
    damage().add(changed);
}

void presentChanges() {
    if (damage().rects().empty()) return;
    // The list is emptied before present runs, so a change marked meanwhile stays for the next
    // call.
    const std::vector<RECT> changed = damage().take();
    backend().present(changed);
}

bool waitHostEvent(HostEvent& event, int timeoutMilliseconds) {
    presentChanges();
    return backend().waitEvent(event, timeoutMilliseconds);
}

} // namespace display

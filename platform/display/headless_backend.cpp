#include "display/headless_backend.h"

#include "display/key_characters.h"
#include "display/png_writer.h"
#include "display/sdl_backend.h"

#include <platform/display_testing.h>

namespace display {

namespace {

unsigned modifierOf(int virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
        return MODIFIER_SHIFT;
    case VK_CONTROL:
        return MODIFIER_CONTROL;
    case VK_MENU:
        return MODIFIER_ALT;
    default:
        return 0;
    }
}

// The headless back end, made the current one if it is not yet.
HeadlessBackend& headless() {
    if (auto* active = dynamic_cast<HeadlessBackend*>(currentBackend())) return *active;
    const HostWindowOptions size = hostWindowOptions();
    useHeadless(size.width, size.height);
    return *headlessBackend();
}

} // namespace

HeadlessBackend::HeadlessBackend(int width, int height) : Backend(Framebuffer(width, height)) {}

void HeadlessBackend::present(std::span<const RECT> changed) {
    presented_.assign(changed.begin(), changed.end());
}

bool HeadlessBackend::waitEvent(HostEvent& event, int) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessBackend::injectKey(int virtualKey, bool down) {
    const unsigned modifier = modifierOf(virtualKey);
    const std::size_t keyIndex = static_cast<std::size_t>(virtualKey) & 0xFF;
    const bool wasDown = keysHeld_[keyIndex];
    keysHeld_[keyIndex] = down;
    if (down)
        modifiers_ |= modifier;
    else
        modifiers_ &= ~modifier;

    HostEvent key;
    key.type = down ? HostEventType::KeyDown : HostEventType::KeyUp;
    key.virtualKey = virtualKey;
    key.modifiers = modifiers_;
    key.buttons = buttons_;
    key.repeat = down && wasDown;
    if (down) key.character = controlCharacter(virtualKey, modifiers_);
    inject(key);

    const bool typesText = (modifiers_ & (MODIFIER_CONTROL | MODIFIER_ALT)) == 0;
    const int typed = usKeyboardCharacter(virtualKey, (modifiers_ & MODIFIER_SHIFT) != 0);
    if (down && typesText && typed != 0) {
        HostEvent character = key;
        character.type = HostEventType::Character;
        character.character = typed;
        inject(character);
    }
}

HostEvent HeadlessBackend::mouseEvent(HostEventType type, int x, int y) const {
    HostEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers_;
    event.buttons = buttons_;
    return event;
}

void HeadlessBackend::injectButton(int button, bool down, int x, int y, int clicks) {
    if (down)
        buttons_ |= buttonBitOf(button);
    else
        buttons_ &= ~buttonBitOf(button);
    HostEvent event = mouseEvent(down ? HostEventType::ButtonDown : HostEventType::ButtonUp, x, y);
    event.button = button;
    event.clicks = down ? clicks : 0;
    inject(event);
}

HeadlessBackend* headlessBackend() {
    return dynamic_cast<HeadlessBackend*>(&backend());
}

void useHeadless(int width, int height) {
    replaceBackend(std::make_unique<HeadlessBackend>(width, height));
}

void injectMouseMove(int x, int y) {
    headless().inject(headless().mouseEvent(HostEventType::MouseMove, x, y));
}

void injectMouseButton(int button, bool down, int x, int y, int clicks) {
    headless().injectButton(button, down, x, y, clicks);
}

void injectMouseWheel(int x, int y, int steps) {
    HostEvent event = headless().mouseEvent(HostEventType::Wheel, x, y);
    event.wheelSteps = steps;
    headless().inject(event);
}

void injectKey(int virtualKey, bool down) {
    headless().injectKey(virtualKey, down);
}

void injectCharacter(unsigned char character) {
    HostEvent event = headless().mouseEvent(HostEventType::Character, 0, 0);
    event.character = character;
    headless().inject(event);
}

void injectCloseRequest() {
    HostEvent event;
    event.type = HostEventType::CloseRequest;
    headless().inject(event);
}

void injectWindowGone() {
    HostEvent event;
    event.type = HostEventType::WindowGone;
    headless().inject(event);
}

void injectResize(int width, int height) {
    HeadlessBackend& screen = headless();
    screen.framebuffer().resize(width, height);
    HostEvent event;
    event.type = HostEventType::Resized;
    event.width = screen.framebuffer().width();
    event.height = screen.framebuffer().height();
    screen.inject(event);
}

BOOL writeScreenPng(const char* path, const RECT* area) {
    const Framebuffer& pixels = screen();
    return writePng(pixels, area != nullptr ? *area : pixels.bounds(), path) ? TRUE : FALSE;
}

const char* hostTitle() {
    return headless().title().c_str();
}

} // namespace display

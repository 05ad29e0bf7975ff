// The headless screen of display_testing.h, and the input a keyboard and a mouse would send it.
#include <platform/display_testing.h>

#include "display/backend.h"
#include "display/headless_backend.h"
#include "display/key_characters.h"
#include "display/sdl_backend.h"
#include "gdi/device_caps.h"
#include "testing/png_writer.h"

#include <bitset>
#include <memory>

namespace display {
namespace {

// What a real keyboard and mouse keep down between the events they send.
struct HeldInput {
    std::bitset<256> keys;
    unsigned modifiers = 0;
    unsigned buttons = 0;
};

// For the headless screen in use: a new one starts with nothing held.
HeldInput& held() {
    static HeldInput input;
    return input;
}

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

HostEvent mouseEvent(HostEventType type, int x, int y) {
    HostEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.modifiers = held().modifiers;
    event.buttons = held().buttons;
    return event;
}

} // namespace

void useHeadless(int width, int height) {
    replaceBackend(std::make_unique<HeadlessBackend>(width, height));
    held() = {};
}

void injectMouseMove(int x, int y) {
    HeadlessBackend& screen = headless();
    screen.inject(mouseEvent(HostEventType::MouseMove, x, y));
}

void injectMouseButton(int button, bool down, int x, int y, int clicks) {
    HeadlessBackend& screen = headless();
    if (down)
        held().buttons |= buttonBitOf(button);
    else
        held().buttons &= ~buttonBitOf(button);
    HostEvent event = mouseEvent(down ? HostEventType::ButtonDown : HostEventType::ButtonUp, x, y);
    event.button = button;
    event.clicks = down ? clicks : 0;
    screen.inject(event);
}

void injectMouseWheel(int x, int y, int steps) {
    HeadlessBackend& screen = headless();
    HostEvent event = mouseEvent(HostEventType::Wheel, x, y);
    event.wheelSteps = steps;
    screen.inject(event);
}

void injectKey(int virtualKey, bool down) {
    HeadlessBackend& screen = headless();
    HeldInput& input = held();
    const unsigned modifier = modifierOf(virtualKey);
    const std::size_t keyIndex = static_cast<std::size_t>(virtualKey) & 0xFF;
    const bool wasDown = input.keys[keyIndex];
    input.keys[keyIndex] = down;
    if (down)
        input.modifiers |= modifier;
    else
        input.modifiers &= ~modifier;

    HostEvent key;
    key.type = down ? HostEventType::KeyDown : HostEventType::KeyUp;
    key.virtualKey = virtualKey;
    key.modifiers = input.modifiers;
    key.buttons = input.buttons;
    key.repeat = down && wasDown;
    if (down) key.character = controlCharacter(virtualKey, input.modifiers);
    screen.inject(key);

    const bool typesText = (input.modifiers & (MODIFIER_CONTROL | MODIFIER_ALT)) == 0;
    const int typed = usKeyboardCharacter(virtualKey, (input.modifiers & MODIFIER_SHIFT) != 0);
    if (down && typesText && typed != 0) {
        HostEvent character = key;
        character.type = HostEventType::Character;
        character.character = typed;
        screen.inject(character);
    }
}

void injectCharacter(unsigned char character) {
    HeadlessBackend& screen = headless();
    HostEvent event = mouseEvent(HostEventType::Character, 0, 0);
    event.character = character;
    screen.inject(event);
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

void setLogicalPixelsPerInch(int x, int y) {
    gdi::setLogicalPixelsPerInch(x, y);
}

BOOL writeScreenPng(const char* path, const RECT* area) {
    const Framebuffer& pixels = screen();
    return writePng(pixels, area != nullptr ? *area : pixels.bounds(), path) ? TRUE : FALSE;
}

const char* hostTitle() {
    return headless().title().c_str();
}

} // namespace display

/*
 * Feeds hand-made SDL events through the SDL back end and checks the host events that come out,
 * and tests the mapping from SDL key symbols to virtual keys by itself. The fixture opens a window
 * of 40 by 30 screen pixels at scale 2, and deliver pushes a batch into SDL's queue and reads the
 * translations until none is left. One SDL event can become several host events, or none.
 */
#include "display/sdl_backend.h"
#include "display/sdl_keys.h"

#include <platform/keys.h>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using display::HostEvent;
using display::HostEventType;

namespace {

// SDL's offscreen video driver: a real host window back end that needs no display.
class HostWindow : public testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the window opens, since SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = display::openHostWindow({40, 30, 2}, error);
        // Skipping in SetUp also keeps the test body from running, so no test uses a null window.
        if (!window) GTEST_SKIP() << "no offscreen video driver: " << error;
        HostEvent ignored;
        // Discards the events that opening the window caused; otherwise they would shift the
        // counts and indexes the tests check.
        while (window->waitEvent(ignored, 0)) {
        }
    }

    std::vector<HostEvent> deliver(std::vector<SDL_Event> events) {
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        std::vector<HostEvent> translated;
        HostEvent event;
        // A timeout of 0 returns at once when nothing is pending, which ends the loop.
        while (window->waitEvent(event, 0))
            translated.push_back(event);
        return translated;
    }

    std::unique_ptr<display::Backend> window;
};

SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    // The modifiers travel in the event itself, so a test can send Control with C without pressing
    // Control first.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = code;
    event.key.keysym.mod = modifiers;
    return event;
}

} // namespace

TEST(SdlKeys, MapToVirtualKeys) {
    const std::pair<SDL_Keycode, int> keys[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LALT, VK_MENU},
        {SDLK_BACKSLASH, VK_OEM_5},
    };
    for (auto [code, virtualKey] : keys) {
        SDL_Keysym symbol{};
        symbol.sym = code;
        EXPECT_EQ(display::virtualKeyOf(symbol), virtualKey) << SDL_GetKeyName(code);
    }
    SDL_Keysym cyrillic{};
    // The symbol is no Latin letter, so the key is found by its physical position, the scancode.
    cyrillic.sym = 0x0444; // a layout whose letter keys type other scripts
    cyrillic.scancode = SDL_SCANCODE_F;
    EXPECT_EQ(display::virtualKeyOf(cyrillic), 'F');
}

TEST_F(HostWindow, KeysAndTypedTextArriveInTheWindowsCharacterSet) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80"); // é, €, and a CJK letter
    const std::vector<HostEvent> events =
        deliver({key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), key(SDL_KEYUP, SDLK_c, KMOD_LCTRL),
                 key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), text});
    // Two key events for C, one for Tab, whose character 9 comes on the key down, and one
    // Character event each for é and €: five in all.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, HostEventType::KeyDown);
    EXPECT_EQ(events[0].virtualKey, 'C');
    EXPECT_EQ(events[0].modifiers, display::MODIFIER_CONTROL);
    EXPECT_EQ(events[0].character, 3);
    EXPECT_EQ(events[1].type, HostEventType::KeyUp);
    EXPECT_EQ(events[2].character, 9);
    EXPECT_EQ(events[2].modifiers, display::MODIFIER_SHIFT);
    EXPECT_EQ(events[3].type, HostEventType::Character);
    EXPECT_EQ(events[3].character, 0xE9);
    EXPECT_EQ(events[4].character, 0x80); // the CJK letter has no place in the character set
}

TEST_F(HostWindow, MouseCoordinatesAreScreenPixels) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.clicks = 2;
    press.button.x = 21;
    press.button.y = 9;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 7;
    move.motion.y = 59;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = 4;
    wheel.wheel.mouseY = 6;
    const std::vector<HostEvent> events = deliver({press, move, wheel});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, HostEventType::ButtonDown);
    EXPECT_EQ(events[0].button, VK_LBUTTON);
    EXPECT_EQ(events[0].clicks, 2);
    EXPECT_EQ(events[0].x, 10); // halved: two host pixels per screen pixel
    EXPECT_EQ(events[0].y, 4);
    EXPECT_EQ(events[1].x, 3);
    EXPECT_EQ(events[1].y, 29);
    // The motion event names no button; the left one counts as held because its press came earlier
    // in the batch.
    EXPECT_EQ(events[1].buttons, display::BUTTON_LEFT);
    EXPECT_EQ(events[2].wheelSteps, 1);
    EXPECT_EQ(events[2].x, 2);
}

TEST_F(HostWindow, ResizeAndCloseReachThePlatform) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 101;
    resize.window.data2 = 60;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<HostEvent> events = deliver({resize, quit});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, HostEventType::Resized);
    // Host sizes are halved like coordinates, and the odd pixel is dropped: 101 becomes 50. The
    // framebuffer must follow the new size.
    EXPECT_EQ(events[0].width, 50);
    EXPECT_EQ(events[0].height, 30);
    EXPECT_EQ(window->framebuffer().width(), 50);
    EXPECT_EQ(events[1].type, HostEventType::CloseRequest);
}

/*
 * Translates SDL's keycodes and modifier masks into virtual-key codes and modifier bits, keeping
 * no state. A key is tried first against runs of consecutive codes, then against a table of single
 * pairs, and last by its physical position, so what the layout types wins over where the key sits.
 */
#include "display/sdl_keys.h"

#include "display/host_event.h"

#include <platform/keys.h>

#include <array>

namespace display {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// The size must equal the number of pairs: a spare element would be zero-filled, match keycode 0
// and return 0 before the key's position is tried.
constexpr std::array<KeyPair, 58> namedKeys{{
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD1},
    {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},
    {SDLK_KP_4, VK_NUMPAD4},
    {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},
    {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_F11, VK_F11},
    {SDLK_F12, VK_F12},
}};

} // namespace

int virtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode code = key.sym;
    // Virtual-key codes of letters are their upper-case ASCII codes, so SDLK_c gives 'A' + 2,
    // which is 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return 'A' + (code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return '0' + (code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F10) return VK_F1 + (code - SDLK_F1);
    // Searched before the position: on a French layout the key at the M position types a comma and
    // must give VK_OEM_COMMA, not 'M'.
    for (const KeyPair& pair : namedKeys)
        if (pair.sdl == code) return pair.virtualKey;
    // A layout whose letter keys type other scripts still has the letters' positions.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    return 0;
}

// Each KMOD mask covers the left and the right key, so either one sets the bit; lock keys are
// dropped.
unsigned modifiersOf(Uint16 sdlModifiers) {
    unsigned modifiers = 0;
    if (sdlModifiers & KMOD_SHIFT) modifiers |= MODIFIER_SHIFT;
    if (sdlModifiers & KMOD_CTRL) modifiers |= MODIFIER_CONTROL;
    if (sdlModifiers & KMOD_ALT) modifiers |= MODIFIER_ALT;
    return modifiers;
}

} // namespace display

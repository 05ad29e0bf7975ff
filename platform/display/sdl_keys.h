// The host's keys and modifiers as virtual-key codes and modifier bits.
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace display {

// 0 for a key without a virtual-key code.
int virtualKeyOf(const SDL_Keysym& key);
unsigned modifiersOf(Uint16 sdlModifiers);

} // namespace display

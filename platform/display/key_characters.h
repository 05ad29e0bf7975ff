// Which characters keys type, for the key-down events of both back ends.
#pragma once

namespace display {

// The character a key makes that hosts send no typed text for: Backspace 8, Tab 9, Enter 13,
// Escape 27 and, with Control held (and not Alt), a letter's control code 1 to 26. 0 for any
// other key.
int controlCharacter(int virtualKey, unsigned modifiers);

// The character a key types on a US keyboard (letters, digits, space, punctuation), with or
// without Shift; 0 for a key that types none.
int usKeyboardCharacter(int virtualKey, bool shift);

} // namespace display

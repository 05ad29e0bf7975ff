/*
 * Maps virtual keys to characters, leaning on letter and digit keys having the codes of 'A' to 'Z'
 * and '0' to '9'. One function covers control codes, the other printable characters of the US
 * layout, and both give 0 when the key has none.
 */
#include "display/key_characters.h"

#include "display/host_event.h"

#include <platform/keys.h>

#include <array>

namespace display {

namespace {

struct PunctuationKey {
    int virtualKey;
    char plain;
    char shifted;
};

constexpr std::array<PunctuationKey, 11> punctuationKeys{{
    {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},
}};

// Indexed by the digit, so it starts with the shifted 0: Shift with 2 picks index 2, '@'.
constexpr char shiftedDigits[] = ")!@#$%^&*(";

} // namespace

int controlCharacter(int virtualKey, unsigned modifiers) {
    // These four keys ignore the modifiers: Control with Enter still gives 13.
    switch (virtualKey) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    const bool controlOnly = (modifiers & MODIFIER_CONTROL) != 0 && (modifiers & MODIFIER_ALT) == 0;
    // Control with 'C' gives 67 - 65 + 1 = 3; with Alt held as well the result is 0.
    if (controlOnly && virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 1;
    return 0;
}

int usKeyboardCharacter(int virtualKey, bool shift) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return shift ? virtualKey : virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? shiftedDigits[virtualKey - '0'] : virtualKey;
    if (virtualKey == VK_SPACE) return ' ';
    for (const PunctuationKey& key : punctuationKeys)
        if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
    return 0;
}

} // namespace display

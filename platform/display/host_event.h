// What the host tells the platform: the user's mouse and keyboard input and the host
// window's close and size changes, in screen pixels and virtual-key codes.
#pragma once

#include <platform/keys.h>

namespace display {

enum class HostEventType {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Character,    // a typed character, after the key down that typed it
    CloseRequest, // the user closes the host window
    WindowGone,   // the host window was destroyed from outside: no input comes again
    Resized,      // the screen has a new size; everything on it must be drawn again
    Wake,         // another thread woke the wait (a settings file changed on disk)
};

// Modifier keys held when the event happened.
constexpr unsigned MODIFIER_SHIFT = 0x1;
constexpr unsigned MODIFIER_CONTROL = 0x2;
constexpr unsigned MODIFIER_ALT = 0x4;

// Mouse buttons held after the event happened.
constexpr unsigned BUTTON_LEFT = 0x1;
constexpr unsigned BUTTON_RIGHT = 0x2;
constexpr unsigned BUTTON_MIDDLE = 0x4;

// The bit of a button named by its virtual-key code (VK_LBUTTON, ...); 0 for another key.
constexpr unsigned buttonBitOf(int button) {
    return button == VK_LBUTTON   ? BUTTON_LEFT
           : button == VK_RBUTTON ? BUTTON_RIGHT
           : button == VK_MBUTTON ? BUTTON_MIDDLE
                                  : 0;
}

struct HostEvent {
    HostEventType type = HostEventType::MouseMove;
    int x = 0; // mouse events: where the mouse is, in screen pixels
    int y = 0;
    int button = 0;      // ButtonDown, ButtonUp: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
    int clicks = 0;      // ButtonDown: 2 for the second press of a double click
    int wheelSteps = 0;  // Wheel: > 0 turned away from the user
    int virtualKey = 0;  // KeyDown, KeyUp
    bool repeat = false; // KeyDown: the key was already down (auto-repeat)
    // KeyDown: the character the key makes that the host sends no Character event for
    // (Backspace 8, Tab 9, Enter 13, Escape 27, Control with a letter 1 to 26), else 0.
    // Character: the character, in the Windows character set.
    int character = 0;
    unsigned modifiers = 0;
    unsigned buttons = 0;
    int width = 0; // Resized: the new screen size
    int height = 0;
};

} // namespace display

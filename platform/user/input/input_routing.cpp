/*
 * Turns queued host events into window messages, one at a time and on demand. takeInputMessage
 * pumps the host, and nextInput converts events until one gives a message, which stays in peeked
 * until it is taken with remove set. Conversion has side effects: it updates the shared key,
 * button and mouse state, sends hit-test, cursor and activation messages and may use up a
 * following Character event, so an event is converted once. characterOfKeyMessage and
 * isAltLetGoAlone then answer from the message last removed.
 */
#include "user/input/input_routing.h"

#include "user/windows/host_window.h"
#include "user/windows/window_class.h"
#include "user/windows/window_enable.h"
#include "user/windows/window_from_point.h"
#include "user/windows/window_tree.h"

#include "display/backend.h"
#include "display/key_characters.h"

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace {

using display::HostEvent;
using display::HostEventType;

struct KeyMessage {
    MSG msg{};
    int character = 0;
    bool altLetGoAlone = false;
};

struct InputState {
    std::deque<HostEvent> events;
    std::optional<KeyMessage> peeked; // converted but left in the queue (PM_NOREMOVE)
    KeyMessage lastKey;
    std::array<BYTE, 256> keys{}; // bit 0x80 down, bit 0x01 toggled
    POINT mouse{0, 0};
    unsigned modifiers = 0;
    unsigned buttons = 0;
    bool altAlone = false; // Alt went down and no other key since
    HWND lastPressWindow = 0;
    int lastPressButton = 0;
};

InputState& input() {
    static InputState state;
    return state;
}

// The cast to WORD keeps the low 16 bits, so -1, as a captured mouse gives left of the window,
// travels as 0xFFFF.
LPARAM pointParam(POINT point) {
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The toggle bit flips when the key goes from up to down, so a repeat leaves it alone. From 0x00,
// a press gives 0x81, the release 0x01, the next press 0x80 and its release 0x00.
void setKey(int virtualKey, bool down) {
    BYTE& key = input().keys[static_cast<std::size_t>(virtualKey) & 0xFF];
    if (down && (key & 0x80) == 0) key ^= 0x01;
    key = static_cast<BYTE>(down ? (key | 0x80) : (key & ~0x80));
}

// The mask sets all three keys, up as well as down, so a release that was missed is made good by
// the next event noted here.
void noteModifiers(unsigned modifiers) {
    input().modifiers = modifiers;
    setKey(VK_SHIFT, (modifiers & display::MODIFIER_SHIFT) != 0);
    setKey(VK_CONTROL, (modifiers & display::MODIFIER_CONTROL) != 0);
    setKey(VK_MENU, (modifiers & display::MODIFIER_ALT) != 0);
}

void noteButtons(unsigned buttons) {
    input().buttons = buttons;
    setKey(VK_LBUTTON, (buttons & display::BUTTON_LEFT) != 0);
    setKey(VK_RBUTTON, (buttons & display::BUTTON_RIGHT) != 0);
    setKey(VK_MBUTTON, (buttons & display::BUTTON_MIDDLE) != 0);
}

WPARAM mouseKeyFlags() {
    WPARAM flags = 0;
    if ((input().buttons & display::BUTTON_LEFT) != 0) flags |= MK_LBUTTON;
    if ((input().buttons & display::BUTTON_RIGHT) != 0) flags |= MK_RBUTTON;
    if ((input().buttons & display::BUTTON_MIDDLE) != 0) flags |= MK_MBUTTON;
    if ((input().modifiers & display::MODIFIER_SHIFT) != 0) flags |= MK_SHIFT;
    if ((input().modifiers & display::MODIFIER_CONTROL) != 0) flags |= MK_CONTROL;
    return flags;
}

// The client message of a button event; the non-client one is WM_NC... = this - 0x160.
UINT clientButtonMessage(int button, bool down, bool doubleClick) {
    // Each button's down, up and double-click messages follow one another: 0x201, 0x202 and 0x203
    // for the left one, so the base plus 1 or 2 picks the kind.
    const UINT base = button == VK_RBUTTON   ? WM_RBUTTONDOWN
                      : button == VK_MBUTTON ? WM_MBUTTONDOWN
                                             : WM_LBUTTONDOWN;
    if (!down) return base + 1;
    return doubleClick ? base + 2 : base;
}
// WM_MOUSEMOVE is 0x200 and WM_NCMOUSEMOVE 0xA0; taking the difference from WM_LBUTTONDOWN, 0x201,
// gives WM_NCLBUTTONDOWN, 0xA1.
constexpr UINT nonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return {hwnd, message, wParam, lParam, currentTime(), input().mouse};
}

// WM_MOUSEACTIVATE before a press reaches a window: activates its top-level window unless the
// window says no. false when the press is to be eaten.
bool activateForPress(HWND target, int hitCode, UINT message) {
    const HWND topLevel = topLevelOf(target);
    const LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, topLevel,
                                       MAKELONG(static_cast<WORD>(hitCode), message));
    const bool activate = answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT;
    if (activate && topLevel != GetActiveWindow()) BringWindowToTop(topLevel);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

bool isDoubleClick(const HostEvent& event, HWND target, int hitCode) {
    if (event.type != HostEventType::ButtonDown || event.clicks < 2) return false;
    if (target != input().lastPressWindow || event.button != input().lastPressButton) return false;
    // Outside the client area a double click needs no class style; inside it the class must ask
    // with CS_DBLCLKS.
    if (hitCode != HTCLIENT) return true;
    const Window* window = findWindow(target);
    return window != nullptr && (window->windowClass->style & CS_DBLCLKS) != 0;
}

// Called after isDoubleClick, which compares with the press before. Press one stores the window,
// press two is a double click and stores 0, so press three, even with clicks at 3, counts as a
// single one.
void notePress(const HostEvent& event, HWND target, bool doubleClick) {
    // A third press in a row starts a new pair.
    input().lastPressWindow = doubleClick ? 0 : target;
    input().lastPressButton = event.button;
}

// With a capture there is no hit test, no WM_SETCURSOR, no activation and no check for a disabled
// window. The message is a client one even over the frame, and its coordinates may be negative or
// beyond the client area.
std::optional<MSG> capturedMouseMessage(const HostEvent& event, HWND capture) {
    POINT client = input().mouse;
    ScreenToClient(capture, &client);
    UINT message = WM_MOUSEMOVE;
    if (event.type != HostEventType::MouseMove) {
        const bool doubleClick = isDoubleClick(event, capture, HTCLIENT);
        message =
            clientButtonMessage(event.button, event.type == HostEventType::ButtonDown, doubleClick);
        if (event.type == HostEventType::ButtonDown) notePress(event, capture, doubleClick);
    }
    return makeMessage(capture, message, mouseKeyFlags(), pointParam(client));
}

std::optional<MSG> mouseMessage(const HostEvent& event) {
    input().mouse = {event.x, event.y};
    noteModifiers(event.modifiers);
    noteButtons(event.buttons);
    if (const HWND capture = GetCapture()) return capturedMouseMessage(event, capture);

    const HWND target = windowForMouse(input().mouse);
    if (target == 0) return std::nullopt;
    const bool press = event.type == HostEventType::ButtonDown;
    if (!isEnabledForInput(target)) {
        if (press) MessageBeep(0);
        return std::nullopt;
    }
    const int hitCode =
        static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, pointParam(input().mouse)));
    UINT message = WM_MOUSEMOVE;
    if (event.type != HostEventType::MouseMove) {
        const bool doubleClick = isDoubleClick(event, target, hitCode);
        message = clientButtonMessage(event.button, press, doubleClick);
        // Noted before activation, so a press that is then eaten still counts as the first of a
        // pair.
        if (press) notePress(event, target, doubleClick);
    }
    if (event.type != HostEventType::ButtonUp) {
        SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(hitCode), message));
    }
    if (press && !activateForPress(target, hitCode, message)) return std::nullopt;
    // The messages sent above run window code, which may have destroyed the target.
    if (!IsWindow(target)) return std::nullopt;
    if (hitCode == HTCLIENT) {
        POINT client = input().mouse;
        ScreenToClient(target, &client);
        return makeMessage(target, message, mouseKeyFlags(), pointParam(client));
    }
    return makeMessage(target, message - nonClientOffset, static_cast<WPARAM>(hitCode),
                       pointParam(input().mouse));
}

std::optional<MSG> wheelMessage(const HostEvent& event) {
    input().mouse = {event.x, event.y};
    const HWND target = GetFocus() != 0 ? GetFocus() : GetActiveWindow();
    if (target == 0 || !isEnabledForInput(target)) return std::nullopt;
    const auto turn =
        static_cast<WPARAM>(static_cast<std::int16_t>(event.wheelSteps * WHEEL_DELTA));
    return makeMessage(target, WM_MOUSEWHEEL, turn, pointParam(input().mouse));
}

// Alt (without Control), F10, and any key while no window has the focus are system keys.
bool isSystemKey(int virtualKey, unsigned modifiers) {
    const bool alt = (modifiers & display::MODIFIER_ALT) != 0;
    const bool control = (modifiers & display::MODIFIER_CONTROL) != 0;
    // VK_MENU is named because the event that lets Alt go may no longer have Alt in its modifiers.
    // Alt with Control is left out, as AltGr types ordinary characters that way.
    return (alt && !control) || virtualKey == VK_F10 || virtualKey == VK_MENU || GetFocus() == 0;
}

// A first press gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001; Alt held adds
// 0x20000000. No scan code is filled in.
LPARAM keyParam(const HostEvent& event, bool down) {
    DWORD flags = 1; // the repeat count
    if ((event.modifiers & display::MODIFIER_ALT) != 0) flags |= 1u << 29;
    if (!down || event.repeat) flags |= 1u << 30; // the key was down before
    if (!down) flags |= 1u << 31;
    return static_cast<LPARAM>(static_cast<LONG>(flags));
}

// The character a key down types: given with the event, in the Character event that follows
// it, or for Alt with a key, the key's own character (for menu mnemonics).
int typedCharacter(const HostEvent& event, bool system) {
    if (event.character != 0) return event.character;
    std::deque<HostEvent>& events = input().events;
    if (!events.empty() && events.front().type == HostEventType::Character) {
        const int character = events.front().character;
        // Taken out of the queue, or it would come again as a WM_CHAR of its own.
        events.pop_front();
        return character;
    }
    if (!system) return 0;
    return display::usKeyboardCharacter(event.virtualKey,
                                        (event.modifiers & display::MODIFIER_SHIFT) != 0);
}

// Notes a key for the Alt-alone rule; true for the release of Alt that ends it.
bool endsAltAlone(const HostEvent& event, bool down) {
    bool& alone = input().altAlone;
    if (event.virtualKey != VK_MENU) {
        alone = false;
        return false;
    }
    if (down) {
        // A repeat must not set the flag: with Alt held, F pressed and Alt repeating, the release
        // would otherwise count as Alt alone.
        if (!event.repeat) alone = true;
        return false;
    }
    return std::exchange(alone, false);
}

std::optional<KeyMessage> keyMessage(const HostEvent& event) {
    const bool down = event.type == HostEventType::KeyDown;
    const bool altLetGoAlone = endsAltAlone(event, down);
    setKey(event.virtualKey, down);
    noteModifiers(event.modifiers);
    const bool system = isSystemKey(event.virtualKey, event.modifiers);
    // Fetched before the target is checked, so a dropped key takes its Character event with it and
    // leaves no stray character for the next window.
    const int character = down ? typedCharacter(event, system) : 0;
    const HWND target = GetFocus() != 0 ? GetFocus() : GetActiveWindow();
    if (target == 0 || !isEnabledForInput(target)) return std::nullopt;
    const UINT message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    return KeyMessage{
        makeMessage(target, message, static_cast<WPARAM>(event.virtualKey), keyParam(event, down)),
        character, altLetGoAlone};
}

// For a Character event that no key down claimed. It needs a focus window, with no falling back to
// the active one, and passes on the low byte alone.
std::optional<MSG> characterMessage(const HostEvent& event) {
    const HWND target = GetFocus();
    if (target == 0 || !isEnabledForInput(target)) return std::nullopt;
    return makeMessage(target, WM_CHAR, static_cast<WPARAM>(event.character & 0xFF), 1);
}

// Only the last of several moves in a row matters.
void skipToLastMove() {
    std::deque<HostEvent>& events = input().events;
    while (events.size() > 1 && events[0].type == HostEventType::MouseMove &&
           events[1].type == HostEventType::MouseMove) {
        events.pop_front();
    }
}

std::optional<KeyMessage> convert(const HostEvent& event) {
    switch (event.type) {
    case HostEventType::MouseMove:
    case HostEventType::ButtonDown:
    case HostEventType::ButtonUp:
        if (std::optional<MSG> msg = mouseMessage(event)) return KeyMessage{*msg, 0};
        return std::nullopt;
    case HostEventType::Wheel:
        if (std::optional<MSG> msg = wheelMessage(event)) return KeyMessage{*msg, 0};
        return std::nullopt;
    case HostEventType::KeyDown:
    case HostEventType::KeyUp:
        return keyMessage(event);
    case HostEventType::Character:
        if (std::optional<MSG> msg = characterMessage(event)) return KeyMessage{*msg, 0};
        return std::nullopt;
    case HostEventType::CloseRequest:
        requestHostClose();
        return std::nullopt;
    case HostEventType::WindowGone:
        endHostSession();
        return std::nullopt;
    case HostEventType::Resized:
        followHostSize();
        return std::nullopt;
    case HostEventType::Wake:
        return std::nullopt;
    }
    return std::nullopt;
}

// The next input as a message, converting host events until one gives a message.
std::optional<KeyMessage> nextInput() {
    // A peeked message is handed out again as it was, even if capture or focus has changed since;
    // converting anew would repeat the sent messages.
    if (input().peeked) return input().peeked;
    while (!input().events.empty()) {
        skipToLastMove();
        // Copied and removed before conversion, as convert may take the next event from the front
        // and runs window code that may reach this queue again.
        const HostEvent event = input().events.front();
        input().events.pop_front();
        if (std::optional<KeyMessage> converted = convert(event)) {
            input().peeked = converted;
            return converted;
        }
    }
    return std::nullopt;
}

bool wanted(const MSG& msg, HWND filter, UINT first, UINT last) {
    if (filter != 0 && !isDescendant(filter, msg.hwnd)) return false;
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

} // namespace

void queueHostEvent(const HostEvent& event) {
    input().events.push_back(event);
}

void pumpHostEvents() {
    HostEvent event;
    while (display::backend().waitEvent(event, 0))
        queueHostEvent(event);
}

bool takeInputMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
    pumpHostEvents();
    const std::optional<KeyMessage> next = nextInput();
    // An unwanted message stays peeked and holds back the input behind it, so input is not taken
    // out of order.
    if (!next || !wanted(next->msg, filter, first, last)) return false;
    msg = next->msg;
    if (remove) {
        input().peeked.reset();
        input().lastKey = *next;
    }
    return true;
}

// All but the mouse position must match, so a copy of an older or changed message gets 0 and not
// another key's character.
int characterOfKeyMessage(const MSG& msg) {
    const MSG& key = input().lastKey.msg;
    const bool same = key.hwnd == msg.hwnd && key.message == msg.message &&
                      key.wParam == msg.wParam && key.lParam == msg.lParam && key.time == msg.time;
    return same ? input().lastKey.character : 0;
}

// Answers for the message last removed, so ask before taking another: a mouse message taken in
// between makes it false.
bool isAltLetGoAlone() {
    return input().lastKey.altLetGoAlone;
}

void resetInput() {
    input() = {};
}

DWORD currentTime() {
    using namespace std::chrono;
    // Time counts from the first call, which gives about 0, and as a 32-bit DWORD wraps after some
    // 49.7 days.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

DWORD GetTickCount() {
    return currentTime();
}

POINT mousePosition() {
    return input().mouse;
}

int GetKeyState(int virtualKey) {
    const BYTE key = input().keys[static_cast<std::size_t>(virtualKey) & 0xFF];
    // Down moves to the top bit, so the result is negative while the key is held: 0x81 becomes
    // 0x8001, or -32767.
    const unsigned value = ((key & 0x80) != 0 ? 0x8000u : 0u) | (key & 0x01u);
    return static_cast<std::int16_t>(value);
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = input().mouse;
    return TRUE;
}

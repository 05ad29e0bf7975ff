/*
 * Hands the program its messages one at a time. GetMessage and PeekMessage both go through
 * takeMessage, which tries posted messages, the quit flag, input and painting in turn; GetMessage
 * waits for input until a message fits, PeekMessage does not wait. DispatchMessage passes the
 * message on to SendMessage, which calls the window's procedure directly without touching the
 * queue. Posted messages, the quit flag and the last message taken live in one static object.
 */
#include "user/windows/message_queue.h"

#include "user/input/driver_hooks.h"
#include "user/input/input_routing.h"
#include "user/painting/painting.h"
#include "user/windows/host_window.h"
#include "user/windows/settings_watch.h"
#include "user/windows/window_table.h"
#include "user/windows/window_tree.h"

#include "display/backend.h"

#include <algorithm>
#include <deque>

namespace {

struct MessageQueue {
    std::deque<MSG> posted;
    bool quitPosted = false;
    int exitCode = 0;
    MSG last{};
};

MessageQueue& queue() {
    static MessageQueue messages;
    return messages;
}

// A filter window also lets through the messages of its descendants; first and last both 0 set no
// limit on the message number.
bool matches(const MSG& msg, HWND filter, UINT first, UINT last) {
    if (filter != 0 && !isDescendant(filter, msg.hwnd)) return false;
    return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool takePosted(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
    std::deque<MSG>& posted = queue().posted;
    const auto found = std::find_if(posted.begin(), posted.end(), [&](const MSG& waiting) {
        return matches(waiting, filter, first, last);
    });
    if (found == posted.end()) return false;
    msg = *found;
    if (remove) posted.erase(found);
    return true;
}

// The filter window plays no part here, but a range without WM_QUIT does not take the quit: the
// flag stays set for a later call.
bool takeQuit(MSG& msg, UINT first, UINT last, bool remove) {
    if (!queue().quitPosted || !inRange(WM_QUIT, first, last)) return false;
    msg = {0, WM_QUIT, static_cast<WPARAM>(queue().exitCode), 0, currentTime(), mousePosition()};
    if (remove) queue().quitPosted = false;
    return true;
}

// The message is made up on the spot when a window needs painting. Nothing is stored that could be
// taken out, hence no remove flag.
bool takePaint(MSG& msg, HWND filter, UINT first, UINT last) {
    if (!inRange(WM_PAINT, first, last)) return false;
    const HWND hwnd = nextWindowToPaint(filter);
    if (hwnd == 0) return false;
    msg = {hwnd, WM_PAINT, 0, 0, currentTime(), mousePosition()};
    return true;
}

bool takeMessage(MSG& msg, HWND filter, UINT first, UINT last, bool remove) {
    // Input may post messages as it is taken (the host's close, the quit when the host window
    // is gone), so posted ones are looked for again before painting.
    const bool taken = takePosted(msg, filter, first, last, remove) ||
                       takeQuit(msg, first, last, remove) ||
                       takeInputMessage(msg, filter, first, last, remove) ||
                       takePosted(msg, filter, first, last, remove) ||
                       takeQuit(msg, first, last, remove) || takePaint(msg, filter, first, last);
    // Peeked messages are not noted, so GetMessageTime and GetMessagePos keep speaking of the last
    // one removed.
    if (taken && remove) queue().last = msg;
    return taken;
}

} // namespace

void discardPostedMessages(HWND hwnd) {
    std::erase_if(queue().posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

bool waitForInput() {
    // True sends the caller back to the queue, since the windows told of the change may have
    // posted messages.
    if (announceSettingsChange()) return true;
    display::HostEvent event;
    if (!display::waitHostEvent(event, -1)) return false;
    queueHostEvent(event);
    return true;
}

bool messageWaiting() {
    MSG msg;
    return takeMessage(msg, 0, 0, 0, false);
}

void resetMessageQueue() {
    queue() = {};
    resetInput();
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (msg == nullptr) return FALSE;
    for (;;) {
        answerHostSessionEnd(); // as a sent message, before what waits in the queue
        if (takeMessage(*msg, hwnd, first, last, true)) break;
        if (!waitForInput() && !driverGivesMoreInput()) {
            reportStuck("GetMessage would wait for input that never comes");
            *msg = {0, WM_QUIT, 0, 0, currentTime(), mousePosition()};
            return FALSE;
        }
    }
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (msg == nullptr) return FALSE;
    pumpHostEvents();
    answerHostSessionEnd();
    const bool removing = (remove & PM_REMOVE) != 0;
    if (takeMessage(*msg, hwnd, first, last, removing)) return TRUE;
    // Idle: the moment to look whether the user's settings changed on disk.
    if (announceSettingsChange() && takeMessage(*msg, hwnd, first, last, removing)) return TRUE;
    // A program that goes back to its own work now may not wait in GetMessage for a long
    // while: the host is shown what was painted up to here.
    display::presentChanges();
    return FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Window 0 is allowed: such a message reaches the program's loop, but DispatchMessage drops
    // it.
    if (hwnd != 0 && findWindow(hwnd) == nullptr) return FALSE;
    queue().posted.push_back({hwnd, message, wParam, lParam, currentTime(), mousePosition()});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // A flag instead of a queue entry: posted messages that fit the call's filter are still taken
    // first. Another call before the quit is taken only replaces the exit code.
    queue().quitPosted = true;
    queue().exitCode = exitCode;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    return CallWindowProc(window->procedure, hwnd, message, wParam, lParam);
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    const int character = characterOfKeyMessage(*msg);
    if (character == 0) return FALSE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posted messages are taken before input, so the character comes ahead of the next key.
    PostMessage(msg->hwnd, charMessage, static_cast<WPARAM>(character), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == 0) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
    return queue().last.time;
}

DWORD GetMessagePos() {
    const POINT& pt = queue().last.pt;
    // Cutting to 16 bits keeps a small negative coordinate readable for pointOfParam: x -1 and y 5
    // pack to 0x0005FFFF and read back as -1 and 5.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

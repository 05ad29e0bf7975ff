/*
 * Opens a connection of its own to the display, has the server report bells on it, and boils the
 * notices queued since the last query down to one yes or no.
 */
#include "e2e/bell_listener.h"

#include <X11/XKBlib.h>

#include <stdexcept>

namespace testing_support {

struct BellListener::Connection {
    Display* display = nullptr;
    int eventBase = 0;
};

BellListener::BellListener(const std::string& displayName)
    : connection_(std::make_unique<Connection>()) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, error = 0, reason = 0;
    connection_->display = XkbOpenDisplay(displayName.c_str(), &connection_->eventBase, &error,
                                          &major, &minor, &reason);
    if (connection_->display == nullptr) throw std::runtime_error("cannot open " + displayName);
    XkbSelectEvents(connection_->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // Waits until the server has handled the selection, so a bell that another client rings right
    // after construction is not missed.
    XSync(connection_->display, False);
}

BellListener::~BellListener() {
    XCloseDisplay(connection_->display);
}

bool BellListener::rang() {
    // A round trip: every bell the server rang before it is in the queue now.
    XSync(connection_->display, False);
    bool heard = false;
    // Empties the queue even after a hit: three bells give one true, and none is left to count in
    // the next call.
    while (XPending(connection_->display) > 0) {
        XEvent event;
        XNextEvent(connection_->display, &event);
        const auto& notice = reinterpret_cast<const XkbEvent&>(event);
        // The extension's events all share one event type, its base; xkb_type tells the bell from
        // the rest.
        if (event.type == connection_->eventBase && notice.any.xkb_type == XkbBellNotify) {
            heard = true;
        }
    }
    return heard;
}

} // namespace testing_support

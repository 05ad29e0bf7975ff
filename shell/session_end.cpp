/*
 * Keeps one flag the frame sets and reads, and hands two host signals to the platform.
 */
#include "shell/session_end.h"

#include <platform/user.h>

#include <csignal>

namespace {

BOOL sessionEnded = FALSE;

} // namespace

void setSessionEnded(BOOL ended) {
    sessionEnded = ended;
}

BOOL sessionHasEnded() {
    return sessionEnded;
}

// WinMain calls this after startInstance succeeds, so the frame that gets the question already
// exists.
void watchSessionEndSignals() {
    EndSessionOnHostSignal(SIGTERM);
    EndSessionOnHostSignal(SIGHUP);
}

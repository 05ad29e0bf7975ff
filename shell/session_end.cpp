#include "shell/session_end.h"

#include "base/app_windows.h"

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

void watchSessionEndSignals() {
    WatchHostSignal(SIGTERM);
    WatchHostSignal(SIGHUP);
}

void answerSessionEnd() {
    const int signalNumber = TakeHostSignal();
    if (signalNumber != SIGTERM && signalNumber != SIGHUP) return;
    if (SendMessage(hwndFrame, WM_QUERYENDSESSION, 0, 0) != 0) DestroyWindow(hwndFrame);
}

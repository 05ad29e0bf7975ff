#include "host/host_signals.h"

#include "display/backend.h"

#include <platform/user.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The handler may only note the signal and write to a pipe; a thread reads the pipe and
// wakes the host window's wait, which the handler itself must not touch.
volatile std::sig_atomic_t requestOwed = 0;
int wakePipe[2] = {-1, -1};

void noteSignal(int) {
    requestOwed = 1;
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
}

// Reads the pipe and wakes the host window's wait; stopped and joined at exit, before the back
// end it wakes is destroyed (a 0 byte asks it to stop).
class Waker {
  public:
    Waker() {
        if (pipe2(wakePipe, O_CLOEXEC) != 0) return;
        thread_ = std::thread([] {
            char byte = 0;
            while (read(wakePipe[0], &byte, 1) > 0 && byte != 0) {
                if (display::Backend* backend = display::currentBackend()) backend->wake();
            }
        });
    }

    ~Waker() {
        if (!thread_.joinable()) return;
        const char stop = 0;
        [[maybe_unused]] ssize_t written = write(wakePipe[1], &stop, 1);
        thread_.join();
    }

    bool running() const { return thread_.joinable(); }

  private:
    std::thread thread_;
};

bool startWaker() {
    static const Waker waker;
    return waker.running();
}

} // namespace

bool takeSessionEndRequest() {
    if (requestOwed == 0) return false;
    requestOwed = 0;
    return true;
}

BOOL EndSessionOnHostSignal(int signalNumber) {
    if (!startWaker()) return FALSE;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(signalNumber, &action, nullptr) == 0 ? TRUE : FALSE;
}

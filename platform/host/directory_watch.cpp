/*
 * Runs one background thread that sleeps in poll on an inotify descriptor and a stop pipe. Each
 * batch of events is searched for the watched name, and a hit wakes the current display back end
 * without telling it what changed. At destruction a byte in the pipe ends the thread.
 */
#include "host/directory_watch.h"

#include "display/backend.h"

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace host {
namespace {

// Wakes the host window's wait whenever something of that name changes in the directory.
class DirectoryWatcher {
  public:
    DirectoryWatcher(const std::string& directory, std::string name) : name_(std::move(name)) {
        watch_ = inotify_init1(IN_CLOEXEC);
        // If any step of the setup fails, no thread starts and the object stays idle; the
        // destructor still closes whatever was opened.
        if (watch_ < 0 || pipe2(stop_, O_CLOEXEC) != 0) return;
        if (inotify_add_watch(watch_, directory.c_str(),
                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB) < 0)
            return;
        thread_ = std::thread([this] { run(); });
    }

    ~DirectoryWatcher() {
        if (thread_.joinable()) {
            const char byte = 0;
            [[maybe_unused]] ssize_t written = write(stop_[1], &byte, 1);
            thread_.join();
        }
        // Closed only after the join, as the thread polls and reads these descriptors until it
        // ends.
        for (int fd : {watch_, stop_[0], stop_[1]}) {
            if (fd >= 0) close(fd);
        }
    }

  private:
    void run() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd waits[] = {{watch_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0) return;
            if (waits[1].revents != 0) return;
            const ssize_t length = read(watch_, buffer, sizeof buffer);
            if (length <= 0) return;
            if (namesWatchedEntry(buffer, length)) {
                if (display::Backend* backend = display::currentBackend()) backend->wake();
            }
        }
    }

    bool namesWatchedEntry(const char* buffer, ssize_t length) const {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in size, the header being followed by len bytes of name; an event
            // without a name has len 0 and is passed over.
            if (event->len > 0 && strcasecmp(event->name, name_.c_str()) == 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return false;
    }

    const std::string name_;
    int watch_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace

void watchDirectoryEntry(const std::string& directory, const std::string& name) {
    static DirectoryWatcher watcher(directory, name);
}

} // namespace host

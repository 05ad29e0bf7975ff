#include "user/settings_watch.h"

#include "display/backend.h"
#include "settings/windows_directory.h"
#include "user/window_table.h"

#include <platform/user.h>

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr const char* settingsFileName = "WIN.INI";

// What tells one state of the file from another, also when it is replaced by a rename.
using FileIdentity = std::tuple<bool, ino_t, off_t, long, long>;

FileIdentity identityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return {false, 0, 0, 0, 0};
    return {true, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// Wakes the host window's wait whenever something of that name changes in the directory. The
// thread is stopped and joined at exit, before the back end it wakes is destroyed (it was made
// before the watch began, so it is destroyed after this handler runs).
class DirectoryWatcher {
  public:
    explicit DirectoryWatcher(const std::string& directory) {
        watch_ = inotify_init1(IN_CLOEXEC);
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
            if (namesSettingsFile(buffer, length)) {
                if (display::Backend* backend = display::currentBackend()) backend->wake();
            }
        }
    }

    static bool namesSettingsFile(const char* buffer, ssize_t length) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && strcasecmp(event->name, settingsFileName) == 0) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return false;
    }

    int watch_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

void watchDirectory(const std::string& directory) {
    static DirectoryWatcher watcher(directory);
}

struct Watch {
    std::string path;
    FileIdentity identity;
};

void sendToTopLevelWindows() {
    std::vector<HWND> windows;
    for (HWND child = GetWindow(GetDesktopWindow(), GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        windows.push_back(child);
    }
    for (HWND window : windows) {
        if (IsWindow(window)) SendMessage(window, WM_WININICHANGE, 0, 0);
    }
}

} // namespace

bool announceSettingsChange() {
    static std::optional<Watch> watched;
    const std::optional<std::string> directory = settings::windowsDirectoryHostPath();
    if (!directory) return false;
    const std::optional<std::string> path = settings::hostPathInWindowsDirectory(settingsFileName);
    if (!path) return false;
    const FileIdentity identity = identityOf(*path);
    if (!watched || watched->path != *path) {
        // The thread is started once; a test that moves the directory is on the one thread
        // and is served by the look above.
        if (!watched) watchDirectory(*directory);
        watched = Watch{*path, identity};
        return false;
    }
    if (watched->identity == identity) return false;
    watched->identity = identity;
    sendToTopLevelWindows();
    return true;
}

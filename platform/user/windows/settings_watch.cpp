#include "user/windows/settings_watch.h"

#include "host/directory_watch.h"
#include "settings/windows_directory.h"
#include "user/windows/window_table.h"

#include <platform/user.h>

#include <sys/stat.h>

#include <optional>
#include <string>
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
        if (!watched) host::watchDirectoryEntry(*directory, settingsFileName);
        watched = Watch{*path, identity};
        return false;
    }
    if (watched->identity == identity) return false;
    watched->identity = identity;
    sendToTopLevelWindows();
    return true;
}

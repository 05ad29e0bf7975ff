#include "dos/drive_table.h"

#include "dos/host_paths.h"
#include "dos/mount_table.h"
#include "settings/profile_file.h"
#include "settings/windows_directory.h"

#include <platform/dos.h>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace dos {
namespace {

constexpr int firstMediumDrive = 3; // D:
constexpr int systemDrive = 2;      // C:

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<UINT> kindNamed(std::string_view word) {
    struct Named {
        const char* name;
        UINT kind;
    };
    for (Named named : {Named{"removable", DRIVE_REMOVABLE}, Named{"fixed", DRIVE_FIXED},
                        Named{"remote", DRIVE_REMOTE}}) {
        if (word.size() == std::strlen(named.name) &&
            ::strncasecmp(word.data(), named.name, word.size()) == 0) {
            return named.kind;
        }
    }
    return std::nullopt;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isDefaultDriveMount(const Mount& mount) {
    if (isPseudoFileSystem(mount.fsType) || mount.mountPoint == "/") return false;
    bool medium =
        mount.mountPoint.starts_with("/media/") || mount.mountPoint.starts_with("/run/media/");
    return medium || isNetworkFileSystem(mount.fsType);
}

std::optional<DosLocation> locateHostCurrentDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
    return locateHostPath(buffer);
}

// SYSTEM.INI of the settings directory, where the platform keeps its own settings; nullopt
// when there is none.
std::optional<std::string> readSystemSettings() {
    const std::optional<std::string> path = settings::hostPathInWindowsDirectory("SYSTEM.INI");
    return path ? settings::readProfileFile(*path) : std::nullopt;
}

} // namespace

std::optional<Drive> parseDriveSetting(std::string_view value) {
    value = trimBlanks(value);
    Drive drive;
    drive.kind = DRIVE_FIXED;
    // The kind follows the last comma; a directory may itself hold commas.
    if (std::size_t comma = value.rfind(','); comma != std::string_view::npos) {
        if (std::optional<UINT> kind = kindNamed(trimBlanks(value.substr(comma + 1)))) {
            drive.kind = *kind;
            value = trimBlanks(value.substr(0, comma));
        }
    }
    std::string directory(value);
    if (directory.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home != '/') return std::nullopt;
        directory = home + directory.substr(1);
    }
    if (!directory.starts_with('/')) return std::nullopt;
    drive.hostRoot = withoutTrailingSlashes(std::move(directory));
    return drive;
}

DriveTable& DriveTable::instance() {
    static DriveTable table;
    return table;
}

void DriveTable::ensureLoaded() {
    // Reading SYSTEM.INI must not come back here: while loading, the table is empty.
    if (!loaded_ && !loading_) load();
}

void DriveTable::reload() {
    loaded_ = false;
}

void DriveTable::load() {
    loading_ = true;
    drives_ = {};
    current_ = -1;
    fromMountTable_ = false;
    if (!loadFromSettings()) loadDefaults();
    loading_ = false;
    loaded_ = true;
    takeHostCurrentDirectory();
}

bool DriveTable::loadFromSettings() {
    const std::optional<std::string> systemSettings = readSystemSettings();
    if (!systemSettings) return false;
    bool any = false;
    for (int drive = 0; drive < driveCount; ++drive) {
        const char key[2] = {static_cast<char>('A' + drive), '\0'};
        const std::optional<std::string_view> value =
            settings::findProfileValue(*systemSettings, "drives", key);
        if (!value || value->empty()) continue;
        any = true;
        if (std::optional<Drive> parsed = parseDriveSetting(*value)) drives_[drive] = *parsed;
    }
    return any;
}

void DriveTable::loadDefaults() {
    drives_[systemDrive] = Drive{"/", DRIVE_FIXED, false, {}};
    fromMountTable_ = true;
    addNewMounts();
}

void addMountedMedia(std::array<Drive, driveCount>& drives, const std::vector<Mount>& mounts) {
    for (const Mount& mount : mounts) {
        if (!isDefaultDriveMount(mount)) continue;
        bool known = false;
        int free = -1;
        for (int drive = driveCount - 1; drive >= firstMediumDrive; --drive) {
            if (drives[drive].hostRoot == mount.mountPoint) known = true;
            if (drives[drive].hostRoot.empty()) free = drive;
        }
        if (known || free < 0) continue;
        UINT kind = isNetworkFileSystem(mount.fsType) ? DRIVE_REMOTE : DRIVE_REMOVABLE;
        drives[free] = Drive{mount.mountPoint, kind, true, {}};
    }
}

void DriveTable::addNewMounts() {
    if (fromMountTable_) addMountedMedia(drives_, MountTable::host().mounts());
}

// The drive reaching the host's current directory gets it as its current directory and is
// the current drive; without one, C: or else the first drive is.
void DriveTable::takeHostCurrentDirectory() {
    if (std::optional<DosLocation> location = locateHostCurrentDirectory()) {
        drives_[location->drive].currentDirectory = std::move(location->components);
        current_ = location->drive;
        return;
    }
    if (!drives_[systemDrive].hostRoot.empty()) {
        current_ = systemDrive;
        return;
    }
    for (int drive = 0; drive < driveCount && current_ < 0; ++drive) {
        if (!drives_[drive].hostRoot.empty()) current_ = drive;
    }
}

void DriveTable::clear() {
    drives_ = {};
    current_ = -1;
    fromMountTable_ = false;
    loaded_ = true;
}

bool DriveTable::map(int drive, std::string hostRoot, UINT kind) {
    ensureLoaded();
    if (drive < 0 || drive >= driveCount || !hostRoot.starts_with('/') ||
        (kind != DRIVE_REMOVABLE && kind != DRIVE_FIXED && kind != DRIVE_REMOTE)) {
        return false;
    }
    drives_[drive] = Drive{withoutTrailingSlashes(std::move(hostRoot)), kind, false, {}};
    if (std::optional<DosLocation> location = locateHostCurrentDirectory();
        location && location->drive == drive) {
        drives_[drive].currentDirectory = std::move(location->components);
        current_ = drive;
    }
    if (current_ < 0) current_ = drive;
    return true;
}

const Drive* DriveTable::find(int drive) {
    ensureLoaded();
    if (drive < 0 || drive >= driveCount || drives_[drive].hostRoot.empty()) return nullptr;
    return &drives_[drive];
}

int DriveTable::currentDrive() {
    ensureLoaded();
    return current_;
}

bool DriveTable::setCurrentDrive(int drive) {
    if (find(drive) == nullptr) return false;
    current_ = drive;
    return true;
}

bool DriveTable::setCurrentDirectory(int drive, std::vector<std::string> components) {
    if (find(drive) == nullptr) return false;
    drives_[drive].currentDirectory = std::move(components);
    return true;
}

std::shared_ptr<OpenDirectory> DriveTable::openRoot(const Drive& drive, struct stat& status) {
    if (drive.needsMount && !MountTable::host().isMountPoint(drive.hostRoot)) return nullptr;
    return OpenDirectories::instance().root(drive.hostRoot, status);
}

} // namespace dos

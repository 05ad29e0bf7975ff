// The drive letters: each a host directory with a kind and a current directory.
#pragma once

#include "platform/types.h"

#include "dos/mount_table.h"
#include "dos/open_directories.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

constexpr int driveCount = 26;

struct Drive {
    std::string hostRoot; // empty: no such drive
    UINT kind = 0;
    // A medium or share taken from the mount table is ready only while it is mounted, not
    // when its mount point stays behind as an empty directory.
    bool needsMount = false;
    std::vector<std::string> currentDirectory; // DOS components below the root
};

// One [drives] value: "host directory[,kind]". nullopt for a directory that is not absolute.
std::optional<Drive> parseDriveSetting(std::string_view value);

// Gives every mounted removable medium (below /media or /run/media) and every network file
// system that has no drive yet the next free letter from D: up, in the mount table's order.
void addMountedMedia(std::array<Drive, driveCount>& drives, const std::vector<Mount>& mounts);

class DriveTable {
  public:
    static DriveTable& instance();

    // The drive of a number (0 for A:); nullptr when there is none.
    const Drive* find(int drive);
    int currentDrive();
    bool setCurrentDrive(int drive);
    bool setCurrentDirectory(int drive, std::vector<std::string> components);

    // The root directory of a drive, open, and its status; nullptr when the drive is not
    // ready.
    std::shared_ptr<OpenDirectory> openRoot(const Drive& drive, struct stat& status);

    // The table is read again from the settings at its next use.
    void reload();
    void clear();
    bool map(int drive, std::string hostRoot, UINT kind);
    // With the default table: media mounted since the table was made take the next letters.
    void addNewMounts();

  private:
    DriveTable() = default;
    void ensureLoaded();
    void load();
    void loadDefaults();
    bool loadFromSettings();
    void takeHostCurrentDirectory();

    std::array<Drive, driveCount> drives_{};
    int current_ = -1;
    bool loaded_ = false;
    bool loading_ = false;
    bool fromMountTable_ = false;
};

} // namespace dos

// The host's mount table (/proc/self/mountinfo): which file system a device belongs to, for
// the pseudo file systems that are not the user's files and for the default drive table.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct Mount {
    dev_t device;
    std::string mountPoint;
    std::string fsType;
};

// The mounts of a mountinfo text, in its order; malformed lines are skipped.
std::vector<Mount> parseMountInfo(std::string_view text);

// proc, sysfs, devtmpfs, cgroup and the like: kernel interfaces, not the user's files.
bool isPseudoFileSystem(std::string_view fsType);
// nfs, cifs, sshfs and other network file systems.
bool isNetworkFileSystem(std::string_view fsType);
// A local file system, whose every change this host's watches see: not a network file
// system, not one served by a user-space program (FUSE).
bool isLocalFileSystem(std::string_view fsType);

// The live mount table of this process, read again whenever the kernel reports a change.
class MountTable {
  public:
    static MountTable& host();

    const std::vector<Mount>& mounts();
    // True when the device's file system is a pseudo file system.
    bool isPseudoDevice(dev_t device);
    // True when every mount of the device is of a local file system.
    bool isLocalDevice(dev_t device);
    bool isMountPoint(std::string_view path);
    // How many times the table has been read: it grows whenever a mount comes or goes.
    std::uint64_t readings();
    // readings(), asking in the same host call whether `other` is ready too (its revents).
    std::uint64_t readingsAlongWith(pollfd& other);

  private:
    MountTable();
    static int openOwnMountInfo();
    void watchOwnTable();
    void refreshIfChanged();
    void reload();

    int file_ = -1;
    bool loaded_ = false;
    std::uint64_t readings_ = 0;
    std::vector<Mount> mounts_;
};

} // namespace dos

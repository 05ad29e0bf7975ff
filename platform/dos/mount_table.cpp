#include "dos/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace dos {
namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Mount points escape blank, tab, newline and backslash as three octal digits.
std::string unescapeOctal(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            std::string_view digits = text.substr(i + 1, 3);
            unsigned value = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + 3, value, 8);
            if (error == std::errc() && end == digits.data() + 3) {
                result += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

bool parseDevice(std::string_view text, dev_t& device) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    unsigned major = 0;
    unsigned minor = 0;
    auto first = std::from_chars(text.data(), text.data() + colon, major);
    auto second = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minor);
    if (first.ec != std::errc() || second.ec != std::errc()) return false;
    device = makedev(major, minor);
    return true;
}

// "36 35 98:0 /root /mnt/point rw,noatime shared:1 - ext4 /dev/sda1 rw": the optional
// fields end at the lone "-", after which come the type and the source.
std::optional<Mount> parseLine(std::string_view line) {
    std::vector<std::string_view> fields = splitFields(line);
    auto separator = std::find(fields.begin(), fields.end(), "-");
    if (fields.size() < 6 || separator == fields.end() || separator + 1 == fields.end() ||
        separator - fields.begin() < 6) {
        return std::nullopt;
    }
    Mount mount{};
    if (!parseDevice(fields[2], mount.device)) return std::nullopt;
    mount.mountPoint = unescapeOctal(fields[4]);
    mount.fsType = std::string(*(separator + 1));
    return mount;
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string readWhole(int fd) {
    std::string text;
    if (::lseek(fd, 0, SEEK_SET) < 0) return text;
    std::array<char, 16384> chunk;
    for (;;) {
        ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count <= 0) break;
        text.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return text;
}

} // namespace

std::vector<Mount> parseMountInfo(std::string_view text) {
    std::vector<Mount> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        if (auto mount = parseLine(text.substr(start, end - start))) {
            mounts.push_back(std::move(*mount));
        }
        start = end + 1;
    }
    return mounts;
}

bool isPseudoFileSystem(std::string_view fsType) {
    return isOneOf(fsType,
                   {"proc",       "sysfs",    "devtmpfs",   "devpts",      "cgroup",     "cgroup2",
                    "debugfs",    "tracefs",  "securityfs", "pstore",      "bpf",        "mqueue",
                    "hugetlbfs",  "configfs", "fusectl",    "binfmt_misc", "autofs",     "efivarfs",
                    "rpc_pipefs", "nsfs",     "selinuxfs",  "smackfs",     "apparmorfs", "nfsd",
                    "xenfs",      "devfs",    "usbfs",      "sockfs",      "pipefs"});
}

bool isNetworkFileSystem(std::string_view fsType) {
    if (isOneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "glusterfs", "afs",
                         "ncpfs", "coda", "lustre", "davfs", "ocfs2", "gfs2"})) {
        return true;
    }
    constexpr std::string_view fusePrefix = "fuse.";
    if (!fsType.starts_with(fusePrefix)) return false;
    std::string_view subtype = fsType.substr(fusePrefix.size());
    return isOneOf(subtype, {"sshfs", "rclone", "s3fs", "davfs", "davfs2", "curlftpfs", "gcsfuse",
                             "glusterfs", "ceph-fuse", "smbnetfs", "httpfs", "blobfuse",
                             "blobfuse2", "goofys", "juicefs", "sshfs-fuse"});
}

bool isLocalFileSystem(std::string_view fsType) {
    return !isNetworkFileSystem(fsType) && !fsType.starts_with("fuse");
}

MountTable& MountTable::host() {
    static MountTable table;
    return table;
}

MountTable::MountTable() : file_(openOwnMountInfo()) {
    ::pthread_atfork(nullptr, nullptr, [] { host().watchOwnTable(); });
}

int MountTable::openOwnMountInfo() {
    return ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
}

// A forked child would go on reading its parent's table, blind to its own mounts.
void MountTable::watchOwnTable() {
    if (file_ >= 0) ::close(file_);
    file_ = openOwnMountInfo();
    loaded_ = false;
}

// The kernel flags the mount table's file with POLLPRI whenever a mount comes or goes.
void MountTable::refreshIfChanged() {
    if (file_ < 0) return;
    if (loaded_) {
        pollfd watch{file_, POLLPRI, 0};
        if (::poll(&watch, 1, 0) <= 0 || (watch.revents & (POLLPRI | POLLERR)) == 0) return;
    }
    reload();
}

void MountTable::reload() {
    mounts_ = parseMountInfo(readWhole(file_));
    loaded_ = true;
    ++readings_;
}

const std::vector<Mount>& MountTable::mounts() {
    refreshIfChanged();
    return mounts_;
}

bool MountTable::isPseudoDevice(dev_t device) {
    refreshIfChanged();
    // A device may be mounted several times (bind mounts); any of them tells its type.
    return std::any_of(mounts_.begin(), mounts_.end(), [&](const Mount& mount) {
        return mount.device == device && isPseudoFileSystem(mount.fsType);
    });
}

bool MountTable::isLocalDevice(dev_t device) {
    refreshIfChanged();
    bool mounted = false;
    for (const Mount& mount : mounts_) {
        if (mount.device != device) continue;
        if (!isLocalFileSystem(mount.fsType)) return false;
        mounted = true;
    }
    return mounted;
}

std::uint64_t MountTable::readings() {
    refreshIfChanged();
    return readings_;
}

std::uint64_t MountTable::readingsAlongWith(pollfd& other) {
    other.revents = 0;
    if (file_ < 0 || !loaded_) {
        refreshIfChanged();
        ::poll(&other, 1, 0);
        return readings_;
    }
    pollfd watches[] = {{file_, POLLPRI, 0}, other};
    if (::poll(watches, 2, 0) <= 0) return readings_;
    other.revents = watches[1].revents;
    if ((watches[0].revents & (POLLPRI | POLLERR)) != 0) reload();
    return readings_;
}

bool MountTable::isMountPoint(std::string_view path) {
    refreshIfChanged();
    return std::any_of(mounts_.begin(), mounts_.end(),
                       [&](const Mount& mount) { return mount.mountPoint == path; });
}

} // namespace dos

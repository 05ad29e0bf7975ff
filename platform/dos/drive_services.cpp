// The services about drives: kinds, current drive and directories, free space, version,
// and the configuration calls of platform/dos_drives.h.
#include "dos/directory_cache.h"
#include "dos/dos_names.h"
#include "dos/dos_path.h"
#include "dos/drive_stand_ins.h"
#include "dos/drive_table.h"
#include "dos/path_walk.h"

#include <platform/dos.h>
#include <platform/dos_drives.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace dos {
namespace {

// A DOS drive number (1 for A:, 0 for the current drive) as a drive index.
int driveIndex(UINT drive) {
    // With no current drive the table gives a negative index, and that value is passed on as it
    // is. For a numbered drive, 3 (C:) becomes index 2.
    return drive == 0 ? DriveTable::instance().currentDrive() : static_cast<int>(drive) - 1;
}

// Both flags are false, so an empty component list formats as the root, "C:\", and not as the bare
// "C:".
std::string currentDirectoryPath(int drive, const Drive& mapped) {
    dosname::DosPath path{drive, mapped.currentDirectory, false, false};
    return dosname::formatDosPath(path);
}

// The drive's root, open, with its status; nullptr for a drive that does not exist or is not
// ready.
std::shared_ptr<OpenDirectory> openDriveRoot(UINT drive, struct stat& status) {
    const Drive* mapped = DriveTable::instance().find(driveIndex(drive));
    return mapped == nullptr ? nullptr : DriveTable::instance().openRoot(*mapped, status);
}

// The type of the last mount of the device: the one that covers what lies there now.
std::string fileSystemOfDevice(dev_t device) {
    std::string type;
    // The loop runs to the end on purpose: each match overwrites the one before, so the last mount
    // wins. A device that matches no mount gives an empty string.
    for (const Mount& mount : MountTable::host().mounts()) {
        if (mount.device == device) type = mount.fsType;
    }
    return type;
}

} // namespace

// The reference is to static storage, so a change through it lasts until it is overwritten or
// cleared. at() throws for an index outside 0 to driveCount - 1, a negative one included, so the
// services below open the drive's root before they ask.
DriveStandIn& driveStandIn(int drive) {
    static std::array<DriveStandIn, driveCount> standIns;
    return standIns.at(static_cast<std::size_t>(drive));
}

void clearDriveStandIns() {
    for (int drive = 0; drive < driveCount; ++drive)
        driveStandIn(drive) = {};
}

} // namespace dos

UINT GetDriveType(int drive) {
    dos::DriveTable& table = dos::DriveTable::instance();
    // New mounts are added before the lookup, so a drive that appeared since the last call is
    // already found by this one.
    table.addNewMounts();
    const dos::Drive* mapped = table.find(drive);
    return mapped == nullptr ? DRIVE_NO_SUCH_DRIVE : mapped->kind;
}

WORD DosGetVersion() {
    return 5; // 5.00
}

UINT DosGetCurrentDrive() {
    int drive = dos::DriveTable::instance().currentDrive();
    return drive < 0 ? 0 : static_cast<UINT>(drive + 1);
}

BOOL DosGetCurrentDirectory(UINT drive, LPSTR buffer, UINT size) {
    int index = dos::driveIndex(drive);
    const dos::Drive* mapped = dos::DriveTable::instance().find(index);
    if (mapped == nullptr || buffer == nullptr) return FALSE;
    std::string path = dos::currentDirectoryPath(index, *mapped);
    dos::Walk walk = dos::walkPath(path);
    // Only these two errors fail the call. Any other walk error leaves present false and leads to
    // the root.
    if (walk.error == DOS_ERROR_NOT_READY || walk.error == DOS_ERROR_INVALID_DRIVE) return FALSE;
    // A current directory removed meanwhile falls back to the root.
    struct stat status {};
    bool present =
        walk.error == 0 &&
        (walk.isRoot() || (walk.found() && dos::statusOf(walk.fd(), walk.hostName, status) &&
                           S_ISDIR(status.st_mode)));
    if (!present) {
        // The reset is stored in the drive table, so later calls see the root too, even if this
        // one then fails because the buffer is too small.
        dos::DriveTable::instance().setCurrentDirectory(index, {});
        path = dos::currentDirectoryPath(index, *mapped);
    }
    // The size counts the closing NUL: "C:\" needs 4 bytes. A buffer that is too small is left
    // untouched.
    if (path.size() + 1 > size) return FALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL DosGetDiskFreeSpace(UINT drive, DosDiskSpace* space) {
    if (space == nullptr) return FALSE;
    struct stat status {};
    std::shared_ptr<dos::OpenDirectory> root = dos::openDriveRoot(drive, status);
    struct statvfs host {};
    if (root == nullptr || ::fstatvfs(root->fd.get(), &host) != 0) return FALSE;
    const dos::DriveStandIn& standIn = dos::driveStandIn(dos::driveIndex(drive));
    if (standIn.freeBytes) {
        *space = {1, 1, *standIn.freeBytes,
                  std::max<std::uint64_t>(*standIn.freeBytes, host.f_blocks)};
        return TRUE;
    }
    // Clusters of the file system's fragment size, counted in 512-byte sectors when it is a
    // multiple of them, so the product is exactly the bytes an ordinary user may fill.
    std::uint64_t fragment = host.f_frsize != 0 ? host.f_frsize : host.f_bsize;
    // A fragment of 4096 gives 8 sectors of 512 bytes; one of 1000 is no multiple, so it becomes a
    // single sector of 1000 bytes.
    bool inSectors = fragment % 512 == 0;
    space->bytesPerSector = inSectors ? 512 : static_cast<DWORD>(fragment);
    space->sectorsPerCluster = inSectors ? static_cast<DWORD>(fragment / 512) : 1;
    // f_bavail leaves out the blocks reserved for privileged users, while the total below includes
    // them.
    space->availableClusters = host.f_bavail;
    space->totalClusters = host.f_blocks;
    return TRUE;
}

BOOL DosGetFileSystemName(UINT drive, LPSTR name, UINT size) {
    struct stat status {};
    if (name == nullptr || dos::openDriveRoot(drive, status) == nullptr) return FALSE;
    const dos::DriveStandIn& standIn = dos::driveStandIn(dos::driveIndex(drive));
    const std::string type =
        standIn.fileSystem ? *standIn.fileSystem : dos::fileSystemOfDevice(status.st_dev);
    if (type.size() + 1 > size) return FALSE;
    std::memcpy(name, type.c_str(), type.size() + 1);
    return TRUE;
}

void DosReloadDrives() {
    dos::DriveTable::instance().reload();
}

void DosClearDrives() {
    dos::DriveTable::instance().clear();
}

BOOL DosMapDrive(char letter, LPCSTR hostDirectory, UINT kind) {
    // The cast matters because isalpha and toupper are undefined for negative char values.
    if (hostDirectory == nullptr || !std::isalpha(static_cast<unsigned char>(letter))) return FALSE;
    int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return dos::DriveTable::instance().map(drive, hostDirectory, kind) ? TRUE : FALSE;
}

BOOL DosSetCurrentDirectory(LPCSTR path) {
    if (path == nullptr) return FALSE;
    DosFileStatus status{};
    if (!DosGetFileStatus(path, &status) || (status.attrib & DOS_ATTR_DIRECTORY) == 0) return FALSE;
    // Parsing resolves "." and "..", so "c:\win\..\dos" is stored as drive 2 with the single
    // component "DOS".
    std::optional<dosname::DosPath> parsed = dosname::parseDosPath(path);
    for (std::string& component : parsed->components)
        component = dosname::upperCaseOem(component);
    return dos::DriveTable::instance().setCurrentDirectory(parsed->drive,
                                                           std::move(parsed->components))
               ? TRUE
               : FALSE;
}

BOOL DosSetCurrentDrive(UINT drive) {
    // Here 0 does not stand for the current drive as it does in driveIndex; it is passed on as -1.
    return dos::DriveTable::instance().setCurrentDrive(static_cast<int>(drive) - 1) ? TRUE : FALSE;
}

void DosDropCaches() {
    dos::DirectoryCache::instance().clear();
    dos::OpenDirectories::instance().clear();
}

std::uint64_t DosDirectoryReads() {
    return dos::DirectoryCache::instance().reads();
}

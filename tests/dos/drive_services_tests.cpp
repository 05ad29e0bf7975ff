// Drives: their table, kinds, current directories, free space, and host identity across
// drives that overlap.
#include "common/dos_fixture.h"

#include "dos/drive_table.h"
#include "dos/mount_table.h"

#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>

using namespace dos_testing;

namespace {

class DriveServices : public DosFixture {};

// Drives count from 1 for A here, with 0 for the current drive, while GetDriveType counts from 0:
// C is 3 here and 2 there. A failed call gives "", which no success can, as a real result starts
// with its drive letter.
std::string currentDirectory(UINT drive) {
    char buffer[260];
    return DosGetCurrentDirectory(drive, buffer, sizeof buffer) ? buffer : "";
}

// Runs with the host's current directory elsewhere, and back after.
class HostDirectoryChange {
  public:
    explicit HostDirectoryChange(const std::string& directory) {
        // An empty saved_ marks that there is nothing to return to, and the destructor then leaves
        // the directory alone.
        if (::getcwd(saved_, sizeof saved_) == nullptr) saved_[0] = '\0';
        ok_ = ::chdir(directory.c_str()) == 0;
    }
    ~HostDirectoryChange() {
        // Fatal assertions cannot be used in a destructor, so this only records the failure. Later
        // tests would otherwise run in the wrong directory without notice.
        if (saved_[0] != '\0' && ::chdir(saved_) != 0) ADD_FAILURE() << "cannot return";
    }
    // Callers must check this first: after a failed change the process is still in its old
    // directory.
    bool ok() const { return ok_; }

  private:
    char saved_[PATH_MAX];
    bool ok_ = false;
};

TEST(DriveSetting, ValuesGiveADirectoryAndAKind) {
    struct Case {
        const char* value;
        const char* root; // nullptr: refused
        UINT kind;
    };
    // Text after a comma is a kind only if it names one, in any case and with blanks around it;
    // otherwise it belongs to the directory, as in "/data/a,b". A trailing slash is dropped,
    // except for the root itself. Without a kind the drive is fixed.
    const Case cases[] = {
        {"/home/ann", "/home/ann", DRIVE_FIXED},
        {"/media/ann/STICK,removable", "/media/ann/STICK", DRIVE_REMOVABLE},
        {"/mnt/share , Remote", "/mnt/share", DRIVE_REMOTE},
        {"/data/a,b", "/data/a,b", DRIVE_FIXED}, // a comma of the directory's own
        {"/data/,fixed", "/data", DRIVE_FIXED},
        {"/", "/", DRIVE_FIXED},
        {"relative/dir,fixed", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& expected : cases) {
        std::optional<dos::Drive> drive = dos::parseDriveSetting(expected.value);
        ASSERT_EQ(drive.has_value(), expected.root != nullptr) << expected.value;
        if (!drive) continue;
        EXPECT_EQ(drive->hostRoot, expected.root) << expected.value;
        EXPECT_EQ(drive->kind, expected.kind) << expected.value;
    }
}

TEST(MountTable, MountInfoLinesGiveDeviceMountPointAndType) {
    std::vector<dos::Mount> mounts =
        dos::parseMountInfo("22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                            "28 1 254:0 / / rw,relatime shared:1 master:2 - ext4 /dev/vda rw\n"
                            "90 28 8:17 / /media/ann/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
                            "garbage line\n"
                            "91 28 0:60 / /mnt/share rw - nfs4 server:/export rw");
    // Five lines give four mounts: the malformed one is skipped without ending the parse, and the
    // last counts although no newline ends it.
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].fsType, "proc");
    // This line carries the optional fields shared:1 and master:2, so the file system type has to
    // be found after the lone "-", not at a fixed position.
    EXPECT_EQ(mounts[1].mountPoint, "/");
    EXPECT_EQ(mounts[1].device, ::makedev(254, 0));
    // Mount information writes a blank in a path as the octal escape \040, which must be decoded
    // before the path can be used.
    EXPECT_EQ(mounts[2].mountPoint, "/media/ann/MY STICK");
    EXPECT_EQ(mounts[3].fsType, "nfs4");
    EXPECT_TRUE(dos::isPseudoFileSystem("proc"));
    EXPECT_TRUE(dos::isPseudoFileSystem("cgroup2"));
    EXPECT_FALSE(dos::isPseudoFileSystem("tmpfs"));
    EXPECT_TRUE(dos::isNetworkFileSystem("cifs"));
    EXPECT_TRUE(dos::isNetworkFileSystem("fuse.sshfs"));
    // A FUSE type is judged by what follows the dot: sshfs is a network, portal is not. Not being
    // a network does not make it local, as the checks below show.
    EXPECT_FALSE(dos::isNetworkFileSystem("fuse.portal"));
    EXPECT_TRUE(dos::isLocalFileSystem("ext4"));
    EXPECT_TRUE(dos::isLocalFileSystem("tmpfs"));
    EXPECT_FALSE(dos::isLocalFileSystem("nfs4"));
    EXPECT_FALSE(dos::isLocalFileSystem("fuse.portal")); // served by a program: moves unseen
    EXPECT_FALSE(dos::isLocalFileSystem("fuseblk"));
}

TEST(DefaultDrives, MediaAndSharesTakeTheNextLettersFromD) {
    // An empty hostRoot marks a free letter; index 0 is A, so 2 is C.
    std::array<dos::Drive, dos::driveCount> drives{};
    drives[2] = dos::Drive{"/", DRIVE_FIXED, false, {}};
    std::vector<dos::Mount> mounts =
        dos::parseMountInfo("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "2 1 0:5 / /proc rw - proc proc rw\n"
                            "3 1 8:17 / /media/ann/STICK rw - vfat /dev/sdb1 rw\n"
                            "4 1 0:40 / /mnt/share rw - cifs //server/share rw\n"
                            "5 1 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n"
                            "6 1 8:49 / /run/media/ann/CARD rw - exfat /dev/sdd1 rw\n"
                            "7 1 0:42 / /media/ann/net rw - nfs4 server:/export rw\n");
    dos::addMountedMedia(drives, mounts);
    struct Expected {
        int drive;
        const char* root;
        UINT kind;
    };
    // The list is taken in mount order, passing over /proc and the local disk under /mnt. The nfs4
    // mount under /media is remote, so the type of the file system decides before the place it is
    // mounted.
    for (Expected expected :
         {Expected{3, "/media/ann/STICK", DRIVE_REMOVABLE}, Expected{4, "/mnt/share", DRIVE_REMOTE},
          Expected{5, "/run/media/ann/CARD", DRIVE_REMOVABLE},
          Expected{6, "/media/ann/net", DRIVE_REMOTE}}) {
        EXPECT_EQ(drives[expected.drive].hostRoot, expected.root);
        EXPECT_EQ(drives[expected.drive].kind, expected.kind);
        // Set for drives that came from the mount table, unlike the fixed C: above.
        EXPECT_TRUE(drives[expected.drive].needsMount);
    }
    EXPECT_TRUE(drives[7].hostRoot.empty()); // a local disk elsewhere takes none

    // Mounted later: the known ones keep their letters, the newcomer takes the next.
    mounts.push_back({::makedev(8, 65), "/media/ann/NEW", "vfat"});
    // The second call works on the table the first one filled. It must recognise mounts that
    // already have a letter, or the stick would appear twice and the newcomer would not get H,
    // index 7.
    dos::addMountedMedia(drives, mounts);
    EXPECT_EQ(drives[3].hostRoot, "/media/ann/STICK");
    EXPECT_EQ(drives[7].hostRoot, "/media/ann/NEW");
}

TEST_F(DriveServices, SystemIniReplacesTheTable) {
    std::string home = scratch() + "/home";
    makeHostDirectory(home);
    // Mixes lower and upper case keys, and gives D a directory that does not exist.
    useSystemIni("[drives]\r\nc=" + home + "\r\nD=" + scratch() + "/gone,removable\r\n" +
                 "N=" + scratch() + ",remote\r\n");
    EXPECT_EQ(GetDriveType(2), DRIVE_FIXED);
    // The kind comes from the setting alone, so it is known even while the directory is missing.
    EXPECT_EQ(GetDriveType(3), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(13), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(0), DRIVE_NO_SUCH_DRIVE);
    // 25 is Z, so this is the first number past the table.
    EXPECT_EQ(GetDriveType(26), DRIVE_NO_SUCH_DRIVE);
    EXPECT_EQ(currentDirectory(3), "C:\\");
    // A medium that is not there is not ready.
    EXPECT_EQ(currentDirectory(4), "");
    DosDiskSpace space{};
    EXPECT_FALSE(DosGetDiskFreeSpace(4, &space));
    EXPECT_TRUE(DosGetDiskFreeSpace(3, &space));
    EXPECT_EQ(currentDirectory(14), "N:\\");
    EXPECT_EQ(currentDirectory(5), "");
}

TEST_F(DriveServices, WithoutSettingsCIsTheHostRoot) {
    // The file exists but has no [drives] section, which is what brings in the default.
    useSystemIni("[other]\r\nkey=value\r\n");
    EXPECT_EQ(GetDriveType(2), DRIVE_FIXED);
    char host[PATH_MAX];
    ASSERT_TRUE(DosPathToHostPath("C:\\", host, sizeof host));
    EXPECT_STREQ(host, "/");
}

TEST_F(DriveServices, TheLaunchDirectoryIsItsDrivesCurrentDirectory) {
    std::string d = mapDrive('D');
    makeHostDirectory(d + "/Work");
    makeHostDirectory(d + "/Work/Project Files");
    // C is mapped to the directory that holds D's, so the launch directory can be reached through
    // both drives.
    useSystemIni("[drives]\nC=" + scratch() + "\nD=" + d + ",removable\n");
    HostDirectoryChange change(d + "/Work/Project Files");
    ASSERT_TRUE(change.ok());
    // Has to follow the change of directory, since loading the drives is what picks up the host's
    // current directory.
    DosReloadDrives();
    // Both reach it; the drive whose root holds it most closely has it.
    EXPECT_EQ(DosGetCurrentDrive(), 4u);
    std::string current = currentDirectory(0);
    // "Project Files" has a blank and gets an alias with hash digits, so only its first letter is
    // compared; the way back to the host path below checks the rest.
    EXPECT_EQ(current.substr(0, 9), "D:\\WORK\\P");
    EXPECT_EQ(current, currentDirectory(4));
    // C also contains the launch directory but stays at its root: only one drive takes it over.
    EXPECT_EQ(currentDirectory(3), "C:\\");
    char host[PATH_MAX];
    ASSERT_TRUE(DosPathToHostPath(current.c_str(), host, sizeof host));
    EXPECT_EQ(std::string(host), d + "/Work/Project Files");
}

TEST_F(DriveServices, ACurrentDirectoryThatVanishedIsTheRootAgain) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/SUB");
    ASSERT_TRUE(DosSetCurrentDirectory("C:\\SUB"));
    EXPECT_EQ(currentDirectory(3), "C:\\SUB");
    ::rmdir((c + "/SUB").c_str());
    // The directory is gone, so the stored one no longer counts. The call still succeeds and gives
    // the root instead of an error.
    EXPECT_EQ(currentDirectory(3), "C:\\");
    EXPECT_FALSE(DosSetCurrentDirectory("C:\\SUB"));
    EXPECT_TRUE(DosSetCurrentDrive(3));
    EXPECT_FALSE(DosSetCurrentDrive(9));
    // The refused change to drive 9 left the current drive as it was.
    EXPECT_EQ(DosGetCurrentDrive(), 3u);
    EXPECT_EQ(currentDirectory(3).size(), 3u);
    // "C:\" needs four bytes with its terminator, so three must be refused, not filled with a cut
    // path.
    char tiny[3];
    EXPECT_FALSE(DosGetCurrentDirectory(3, tiny, sizeof tiny));
}

TEST_F(DriveServices, FreeSpaceIsTheUsersExactByteCount) {
    std::string c = mapDrive('C');
    DosDiskSpace space{};
    ASSERT_TRUE(DosGetDiskFreeSpace(3, &space));
    struct statvfs host {};
    ASSERT_EQ(::statvfs(c.c_str(), &host), 0);
    std::uint64_t bytes = space.availableClusters * space.sectorsPerCluster * space.bytesPerSector;
    // Others may write meanwhile; the count is exact to within a little.
    std::uint64_t expected = static_cast<std::uint64_t>(host.f_bavail) * host.f_frsize;
    // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping. The
    // tolerance of 64 << 20 is 64 MiB.
    EXPECT_LE(bytes > expected ? bytes - expected : expected - bytes, std::uint64_t{64} << 20);
    EXPECT_GE(space.totalClusters, space.availableClusters);
    EXPECT_FALSE(DosGetDiskFreeSpace(9, &space));
}

// The file system of a drive is the mount table's type of the device its root lies on; a test
// may stand in for it, and for the free space, without mounting anything.
TEST_F(DriveServices, FileSystemNameAndFreeSpaceComeFromTheHostOrAStandIn) {
    std::string c = mapDrive('C');
    struct stat status {};
    ASSERT_EQ(::stat(c.c_str(), &status), 0);
    std::string expected;
    // Finds the mount by device number, so the test need not know which mount point lies above the
    // scratch directory.
    for (const dos::Mount& mount : dos::MountTable::host().mounts()) {
        if (mount.device == status.st_dev) expected = mount.fsType;
    }
    char name[32];
    ASSERT_TRUE(DosGetFileSystemName(3, name, sizeof name));
    EXPECT_EQ(std::string(name), expected);
    EXPECT_FALSE(DosGetFileSystemName(9, name, sizeof name));
    // One byte holds the terminator but no name, so the call must fail.
    EXPECT_FALSE(DosGetFileSystemName(3, name, 1));

    InjectFileSystemName('C', "vfat");
    // This count is 2350500 sectors of 512 bytes but no whole number of 4096-byte clusters, so a
    // geometry that coarse would round it and fail the exact comparison below.
    InjectDiskFreeSpace('C', 1203456000);
    ASSERT_TRUE(DosGetFileSystemName(3, name, sizeof name));
    EXPECT_STREQ(name, "vfat");
    DosDiskSpace space{};
    ASSERT_TRUE(DosGetDiskFreeSpace(3, &space));
    EXPECT_EQ(space.availableClusters * space.sectorsPerCluster * space.bytesPerSector,
              1203456000u);
    ClearInjectedDriveFacts();
    ASSERT_TRUE(DosGetFileSystemName(3, name, sizeof name));
    EXPECT_EQ(std::string(name), expected);
}

TEST_F(DriveServices, VersionAndKinds) {
    // The low byte holds the major version, the only part checked.
    EXPECT_EQ(LOBYTE(DosGetVersion()), 5);
    mapDrive('A', DRIVE_REMOVABLE);
    mapDrive('Z', DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(0), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(25), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(2), DRIVE_NO_SUCH_DRIVE);
    // A mapping needs an absolute host directory and one of the known drive kinds; B gets neither
    // a relative path nor kind 7.
    EXPECT_FALSE(DosMapDrive('B', "relative", DRIVE_FIXED));
    EXPECT_FALSE(DosMapDrive('B', "/tmp", 7));
}

// C: on a directory, D: on a directory below it: the same files under two letters.
TEST_F(DriveServices, HostIdentitySeesThroughOverlappingDrives) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/MEDIA");
    makeHostDirectory(c + "/MEDIA/DIR");
    writeHostFile(c + "/MEDIA/DIR/FILE", "x");
    // A second name for the same file, outside the directory of D. The two paths have nothing in
    // common, so only the identity of the host file can show that they are one.
    ASSERT_EQ(::link((c + "/MEDIA/DIR/FILE").c_str(), (c + "/HARD").c_str()), 0);
    mapDrive('D', c + "/MEDIA");

    EXPECT_TRUE(DosSameEntry("C:\\MEDIA\\DIR\\FILE", "D:\\DIR\\FILE"));
    EXPECT_TRUE(DosSameEntry("C:\\HARD", "D:\\DIR\\FILE"));
    EXPECT_TRUE(DosSameEntry("C:\\MEDIA", "D:\\"));
    EXPECT_FALSE(DosSameEntry("C:\\MEDIA", "D:\\DIR"));
    // Entries are compared on the host, so a missing one is not even the same as itself.
    EXPECT_FALSE(DosSameEntry("C:\\MISSING", "C:\\MISSING"));

    EXPECT_TRUE(DosContains("C:\\MEDIA", "D:\\DIR\\FILE"));
    EXPECT_TRUE(DosContains("C:\\MEDIA\\DIR", "D:\\DIR"));
    // The end of the path does not exist, so the answer has to come from the nearest directory
    // that does, here DIR.
    EXPECT_TRUE(DosContains("C:\\MEDIA\\DIR", "D:\\DIR\\NEW\\DEEPER")); // not there yet
    EXPECT_TRUE(DosContains("D:\\", "C:\\MEDIA\\DIR\\NEW"));
    EXPECT_FALSE(DosContains("D:\\DIR", "C:\\MEDIA"));
    EXPECT_FALSE(DosContains("C:\\MEDIA\\DIR", "C:\\MEDIAX"));
    // The containing directory must exist; that one path begins with the other is not enough.
    EXPECT_FALSE(DosContains("C:\\MISSING", "C:\\MISSING\\X"));
}

TEST_F(DriveServices, HostPathsAndDosPathsConvert) {
    std::string c = mapDrive('C');
    makeHostDirectory(c + "/Long Directory Name");
    writeHostFile(c + "/Long Directory Name/file.txt", "x");
    std::string d = mapDrive('D');
    char dos[260];
    ASSERT_TRUE(HostPathToDosPath((c + "/Long Directory Name/file.txt").c_str(), dos, sizeof dos));
    std::string path = dos;
    EXPECT_EQ(path.substr(0, 3), "C:\\");
    // The directory's alias in the middle holds hash digits, so only the ends are fixed; the
    // conversion back checks the whole.
    EXPECT_EQ(path.substr(path.size() - 9), "\\FILE.TXT");
    char host[PATH_MAX];
    ASSERT_TRUE(DosPathToHostPath(dos, host, sizeof host));
    EXPECT_EQ(std::string(host), c + "/Long Directory Name/file.txt");

    ASSERT_TRUE(HostPathToDosPath((d + "/").c_str(), dos, sizeof dos));
    EXPECT_STREQ(dos, "D:\\");
    {
        // The block ends the change here, so the checks after it run in the original directory
        // again.
        HostDirectoryChange change(c + "/Long Directory Name");
        ASSERT_TRUE(change.ok());
        // A relative host path is taken from the host's current directory, not from a DOS drive's.
        ASSERT_TRUE(HostPathToDosPath("./file.txt", dos, sizeof dos));
        EXPECT_EQ(std::string(dos), path);
    }
    EXPECT_FALSE(HostPathToDosPath(scratch().c_str(), dos, sizeof dos)); // on no drive
    // Unlike the direction below, this one needs the entry to exist.
    EXPECT_FALSE(HostPathToDosPath((c + "/none").c_str(), dos, sizeof dos));
    ASSERT_TRUE(DosPathToHostPath("C:\\NEW.INI", host, sizeof host)); // need not exist
    EXPECT_EQ(std::string(host), c + "/NEW.INI");
    // Only the last component may be missing; its directory has to be there.
    EXPECT_FALSE(DosPathToHostPath("C:\\NONE\\NEW.INI", host, sizeof host));
    EXPECT_FALSE(DosPathToHostPath("C:\\NEW.INI", host, 4));
}

} // namespace

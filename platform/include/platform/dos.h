// The DOS file services, on host directories mapped as drive letters.
//
// Every path is a full DOS path in the OEM character set ("C:\DIR\FILE.TXT"), at most 259
// characters; a longer one fails as not found. Names are 8.3, upper case; a host name that is
// not a valid DOS name shows as a stable alias. Sizes and free space are 64-bit. Symbolic
// links are never followed, FIFOs and devices are never opened, and nothing below a pseudo
// file system (proc, sysfs, ...) is reachable. docs/dos-mapping.md describes the mapping.
#pragma once

#include "types.h"

#include <cstdint>

// DOS error codes, as the services report them.
constexpr int DOS_ERROR_FILE_NOT_FOUND = 2;
constexpr int DOS_ERROR_PATH_NOT_FOUND = 3;
constexpr int DOS_ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr int DOS_ERROR_ACCESS_DENIED = 5;
constexpr int DOS_ERROR_INVALID_HANDLE = 6;
constexpr int DOS_ERROR_INVALID_ACCESS = 12;
constexpr int DOS_ERROR_INVALID_DRIVE = 15;
constexpr int DOS_ERROR_NOT_SAME_DEVICE = 17;
constexpr int DOS_ERROR_NO_MORE_FILES = 18;
constexpr int DOS_ERROR_WRITE_PROTECT = 19;
constexpr int DOS_ERROR_NOT_READY = 21;
constexpr int DOS_ERROR_WRITE_FAULT = 29;
constexpr int DOS_ERROR_SHARING_VIOLATION = 32;
constexpr int DOS_ERROR_FILE_EXISTS = 80;

// Attribute bits of a directory entry.
constexpr BYTE DOS_ATTR_READONLY = 0x01;
constexpr BYTE DOS_ATTR_HIDDEN = 0x02;
constexpr BYTE DOS_ATTR_SYSTEM = 0x04;
constexpr BYTE DOS_ATTR_DIRECTORY = 0x10;
constexpr BYTE DOS_ATTR_ARCHIVE = 0x20;

// Drive kinds, as GetDriveType answers them.
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_SUCH_DRIVE = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;

// The kind of drive number `drive` (0 is A:).
UINT GetDriveType(int drive);

// Low byte: the DOS major version; high byte: the minor version (5.00).
WORD DosGetVersion();

// The current drive, 1 for A:.
UINT DosGetCurrentDrive();

// The current directory of a drive (1 for A:, 0 for the current drive) as "C:\" or
// "C:\WINDOWS". FALSE for a drive that does not exist or is not ready, or a buffer too small.
BOOL DosGetCurrentDirectory(UINT drive, LPSTR buffer, UINT size);

// A directory search. Find first takes a path ending in a name or pattern ("C:\DIR\*.*")
// and an attribute mask: hidden, system and directory entries are found only when the mask
// holds their bit; volume labels never. Outside a root the first two results are "." and
// "..", then the entries in the order of their DOS names, those made since the directory was
// last read at the end. The names are a snapshot taken by find first, so the search stays
// stable while the directory changes: an entry made later is not found, and each entry's
// status is taken when the search comes to it (one removed before that is left out). Both
// calls answer 0 for a result and a DOS error otherwise; a search that answered an error is
// closed. DOS_ERROR_NO_MORE_FILES alone means that no (further) entry matches; any other error
// means that the directory could not be listed (a path not found or too long, a directory that
// cannot be read), which says nothing of what it holds. Keep the record as find first filled
// it.
struct DosFindData {
    char name[13]; // at most 8.3, upper case, OEM
    BYTE attrib;
    WORD time; // DOS time of last change
    WORD date; // DOS date of last change
    std::uint64_t size;
    DWORD search; // the layer's search handle: 0 when no search is open
};

int DosFindFirst(LPCSTR path, UINT attributes, DosFindData* data);
int DosFindNext(DosFindData* data);
// Ends a search early; a search that ran to its end needs no close.
void DosFindClose(DosFindData* data);

// The bytes below a directory, counted on the host without DOS names, as a search of every
// entry (the mask of all attributes) down the tree would add them up: each file and link by
// its own size, hidden ones too, links not followed, a pseudo file system's directory as
// empty, paths of any length. complete is false when some directory below could not be read,
// or the tree goes deeper than DOS_SUM_TREE_LEVELS levels below the directory (bytes is then a
// lower bound). 0, or the DOS error of the directory itself (a bare drive "C:" is its root).
constexpr int DOS_SUM_TREE_LEVELS = 512; // each level holds a host descriptor while counted
struct DosTreeBytes {
    std::uint64_t bytes;
    bool complete;
};
int DosSumTree(LPCSTR directory, DosTreeBytes* total);

// A time of last change with the host's full precision.
struct DosFileTime {
    std::int64_t seconds; // since 1970-01-01 UTC
    std::int32_t nanoseconds;
};

struct DosFileStatus {
    BYTE attrib;
    WORD time;
    WORD date;
    std::uint64_t size;
    DosFileTime modified;
};

// The status of an existing entry; FALSE when the path names nothing. A path holding '*' or
// '?' and a bare drive ("C:") name nothing; a drive's root ("C:\") is an existing directory.
BOOL DosGetFileStatus(LPCSTR path, DosFileStatus* status);

// Sets a regular file's time of last change (not a directory's).
BOOL DosSetFileTime(LPCSTR path, const DosFileTime* modified);
// Sets a directory's time of last change (not a drive's root's, nor a link's).
BOOL DosSetDirectoryTime(LPCSTR path, const DosFileTime* modified);

// Each answers 0 or a DOS error.
int DosMakeDirectory(LPCSTR path);
int DosRemoveDirectory(LPCSTR path); // fails for a directory that is not empty
int DosDelete(LPCSTR path);          // a file, never a directory nor a read-only file
// On one drive: a file anywhere, a directory within its parent. The new path must not exist.
int DosRename(LPCSTR oldPath, LPCSTR newPath);
// On one drive: the file at oldPath takes the place of the file at newPath in one step, so
// that the name never stands empty; the replaced file's host name stays. Never over a
// directory, a read-only file or a device; a free newPath is taken as DosRename takes it.
int DosReplaceFile(LPCSTR oldPath, LPCSTR newPath);

// A new empty directory under a name of the layer's own choosing, ~TRxxxxx.TMP (five letters
// or digits), in the directory whose path `path` holds ending in a backslash ("C:\DIR\",
// "C:\"); `path` (of `size` bytes) receives the new directory's path. Names of that form are
// the layer's temporaries (DosCreateTempFile): one found later is what a stopped copy left.
int DosMakeTempDirectory(LPSTR path, UINT size);

// Disk free space: availableClusters x sectorsPerCluster x bytesPerSector is the exact
// number of bytes free for the user.
struct DosDiskSpace {
    DWORD sectorsPerCluster;
    DWORD bytesPerSector;
    std::uint64_t availableClusters;
    std::uint64_t totalClusters;
};

// Drive 1 for A:, 0 for the current drive. FALSE for a drive that does not exist or is not
// ready.
BOOL DosGetDiskFreeSpace(UINT drive, DosDiskSpace* space);

// The name of the host file system that holds the drive's root, as the mount table names it
// ("ext4", "vfat", "msdos", "exfat", "tmpfs"; empty when no mount names it). FALSE for a drive
// that does not exist or is not ready, or a buffer too small.
BOOL DosGetFileSystemName(UINT drive, LPSTR name, UINT size);

// Host identity, by device and inode: two drives may reach the same host files.
// TRUE when both paths name one existing host entry.
BOOL DosSameEntry(LPCSTR path, LPCSTR otherPath);
// TRUE when `path` names the same host entry as `container` or lies inside it; `path`
// need not exist yet (its deepest existing directory is judged).
BOOL DosContains(LPCSTR container, LPCSTR path);

// The host path a DOS path names; the last component need not exist. FALSE when its
// directory does not exist, the name is ambiguous or the buffer is too small.
BOOL DosPathToHostPath(LPCSTR dosPath, LPSTR hostPath, UINT size);
// The DOS path (OEM) of an existing host path, absolute or relative to the host's current
// directory. FALSE when no drive reaches it or its DOS path would be too long.
BOOL HostPathToDosPath(LPCSTR hostPath, LPSTR dosPath, UINT size);

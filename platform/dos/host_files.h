// Regular files opened and deleted by DOS path, for the kernel's file handles. Only regular
// files are ever opened: a FIFO, a device, a socket, a directory or a link fails before it is
// opened, and the open itself never blocks.
#pragma once

#include "dos/path_walk.h"
#include "dos/unique_fd.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dos {

struct HostFile {
    UniqueFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    struct stat opened {}; // the file's status when it was opened
    bool created = false;  // a new file, not one that was there
};

// 0, or the DOS error. An existing regular file, for reading.
int openForReading(std::string_view dosPath, HostFile& file);
// 0, or the DOS error. The regular file hostName in the open directory, for reading.
int openInDirectoryForReading(std::shared_ptr<OpenDirectory> directory, std::string_view hostName,
                              HostFile& file);
// 0, or the DOS error. A new file, or an existing regular file that is not read-only, for
// reading and writing; an existing file keeps its contents (the caller cuts it).
int openForWriting(std::string_view dosPath, HostFile& file);

// 0, or the DOS error. A new empty file for reading and writing under a fresh temporary name
// (temporary_names.h) in the directory of the DOS path `directory`, which ends in a
// backslash; `dosPath` receives the file's DOS path.
int createTemporaryFile(std::string_view directory, HostFile& file, std::string& dosPath);

// 0, or the DOS error. A new empty file for reading and writing at the free name dosPath (a
// name some entry answers to is refused as taken: DOS_ERROR_FILE_EXISTS), as DOS's "create new
// file" makes it.
int createNewFile(std::string_view dosPath, HostFile& file);

// A new file that has no name yet: the host's own unnamed file, or, where the file system has
// none, a temporary file under a fresh temporary name, which goes unless it is named.
struct UnnamedFile {
    std::string temporaryPath; // the temporary's DOS path; empty for the host's unnamed file
    // The walk that made the temporary, which keeps its directory open: a temporary never named
    // is removed even from a directory moved away meanwhile.
    std::optional<Walk> temporaryMadeBy;
    dev_t device = 0;
    ino_t inode = 0;
    // The walk that made the host's unnamed file, where it went straight from a kept walk's end,
    // and the DOS path it was made for: a name given there right after needs no walk of its own.
    std::optional<Walk> madeBy;
    std::string madeFor;
};

// 0, or the DOS error. A new empty file for reading and writing, without a name, in the
// directory that would hold the free name dosPath (a name some entry answers to is refused
// as taken: DOS_ERROR_FILE_EXISTS).
int createUnnamedFile(std::string_view dosPath, HostFile& file, UnnamedFile& unnamed);
// 0, or the DOS error. Gives the unnamed file open as fd, its writes all out, the name dosPath,
// never in the place of an entry: DOS_ERROR_FILE_EXISTS when some entry answers to that name
// already, as its DOS name or its host name; DOS_ERROR_NOT_SAME_DEVICE for a directory on another
// host file system. The file stays unnamed on failure.
int nameUnnamedFile(int fd, const UnnamedFile& unnamed, std::string_view dosPath);
// Removes what an unnamed file that was never named leaves: its temporary, while that is still
// the file (the host's unnamed file goes with its last descriptor).
void discardUnnamedFile(const UnnamedFile& unnamed);

// Whether new unnamed files are the host's where its file system offers them; a test turns
// that off to take the way of a file system without them (file_testing.h).
void useHostUnnamedFiles(bool use);
// Whether the host's unnamed files are named by their descriptors alone, where the kernel lets
// a process do that; a test turns that off to take the way of a kernel that does not.
void nameUnnamedFilesByDescriptor(bool byDescriptor);

// 0, or the DOS error. Deletes a file (not a directory, a device node or a read-only file),
// unless inUse says the entry of that device and inode is open (a sharing violation). The
// path is walked once, so the entry judged is the entry deleted.
int deleteFile(std::string_view dosPath, const std::function<bool(dev_t, ino_t)>& inUse);

} // namespace dos

// Regular files opened and deleted by DOS path, for the kernel's file handles. Only regular
// files are ever opened: a FIFO, a device, a socket, a directory or a link fails before it is
// opened, and the open itself never blocks.
#pragma once

#include "dos/unique_fd.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace dos {

struct HostFile {
    UniqueFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool created = false; // a new file, not one that was there
};

// 0, or the DOS error. An existing regular file, for reading.
int openForReading(std::string_view dosPath, HostFile& file);
// 0, or the DOS error. A new file, or an existing regular file that is not read-only, for
// reading and writing; an existing file keeps its contents (the caller cuts it).
int openForWriting(std::string_view dosPath, HostFile& file);

// 0, or the DOS error. A new empty file for reading and writing under a fresh temporary name
// (temporary_names.h) in the directory of the DOS path `directory`, which ends in a
// backslash; `dosPath` receives the file's DOS path.
int createTemporaryFile(std::string_view directory, HostFile& file, std::string& dosPath);

// 0, or the DOS error. Deletes a file (not a directory, a device node or a read-only file),
// unless inUse says the entry of that device and inode is open (a sharing violation). The
// path is walked once, so the entry judged is the entry deleted.
int deleteFile(std::string_view dosPath, const std::function<bool(dev_t, ino_t)>& inUse);

} // namespace dos

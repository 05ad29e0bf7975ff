// What DOS sees of a host entry: attributes, date and time, size.
#pragma once

#include "dos/dos_time.h"

#include <platform/dos.h>

#include <sys/stat.h>

#include <string_view>

namespace dos {

// Directory 0x10; read-only 0x01 when the permission bits give nobody write permission;
// hidden 0x02 for a name beginning with '.'; archive 0x20 for a regular file and for a
// symbolic link (a link is a file, never a directory); system 0x04 for anything else, and
// with 0x10 for a pseudo file system's mount point.
BYTE attributesOf(std::string_view hostName, const struct stat& status, bool pseudoMountPoint);

// A file's size, or the link's own size; 0 for anything else.
std::uint64_t sizeOf(const struct stat& status);

DosFileTime modificationTimeOf(const struct stat& status);

// All of the above, as DosGetFileStatus gives them.
DosFileStatus fileStatusOf(std::string_view hostName, const struct stat& status,
                           bool pseudoMountPoint);

using DosDateTime = dosname::DateTimeWords;
DosDateTime dosDateTimeOf(const struct stat& status);

} // namespace dos

#include "dos/entry_facts.h"

namespace dos {

BYTE attributesOf(std::string_view hostName, const struct stat& status, bool pseudoMountPoint) {
    BYTE attributes = 0;
    if (S_ISDIR(status.st_mode)) {
        attributes |= DOS_ATTR_DIRECTORY;
        if (pseudoMountPoint) attributes |= DOS_ATTR_SYSTEM;
    } else if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
        attributes |= DOS_ATTR_ARCHIVE;
    } else {
        attributes |= DOS_ATTR_SYSTEM;
    }
    // Judged by the bits alone, so that root, who may write anything, still sees it.
    if (!S_ISLNK(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= DOS_ATTR_READONLY;
    }
    if (hostName.starts_with('.')) attributes |= DOS_ATTR_HIDDEN;
    return attributes;
}

std::uint64_t sizeOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

DosFileTime modificationTimeOf(const struct stat& status) {
    return DosFileTime{status.st_mtim.tv_sec, static_cast<std::int32_t>(status.st_mtim.tv_nsec)};
}

DosDateTime dosDateTimeOf(const struct stat& status) {
    return dosname::dosDateTime(status.st_mtim.tv_sec);
}

DosFileStatus fileStatusOf(std::string_view hostName, const struct stat& status,
                           bool pseudoMountPoint) {
    DosFileStatus facts{};
    facts.attrib = attributesOf(hostName, status, pseudoMountPoint);
    DosDateTime stamp = dosDateTimeOf(status);
    facts.date = stamp.date;
    facts.time = stamp.time;
    facts.size = sizeOf(status);
    facts.modified = modificationTimeOf(status);
    return facts;
}

} // namespace dos

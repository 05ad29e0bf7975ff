// The file handles of OpenFile and the _l calls, over the DOS services' regular files.
#include <platform/dos.h>
#include <platform/file.h>

#include "dos/buffered_file.h"
#include "dos/directory_search.h"
#include "dos/dos_names.h"
#include "dos/dos_path.h"
#include "dos/dos_time.h"
#include "dos/entry_facts.h"
#include "dos/host_files.h"
#include "dos/temporary_names.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr HFILE firstHandle = 5; // 0-4 are DOS's standard handles
constexpr std::size_t maxHandles = 64;
constexpr UINT accessMask = 0x0003;
constexpr UINT shareMask = 0x0070;
constexpr UINT supportedModes = accessMask | shareMask | OF_DELETE | OF_CREATE;
constexpr HFILE deletedAnswer = 1;

struct OpenHandle {
    dos::BufferedFile file;
    dev_t device;
    ino_t inode;
    bool writes; // every handle reads; created ones write too
    UINT share;
    std::optional<dos::UnnamedFile> unnamed; // a file still to be named (DosNameUnnamedFile)
    // A handle that only reads answers its first DosGetHandleStatus with the status its open
    // took, as a copy asks for it right after the open.
    std::optional<struct stat> statusAtOpen;
};

// Whether a handle's share mode keeps another handle of this access off the file.
bool denies(UINT share, bool writes) {
    switch (share) {
    case OF_SHARE_EXCLUSIVE:
    case OF_SHARE_DENY_READ: // every handle reads
        return true;
    case OF_SHARE_DENY_WRITE:
        return writes;
    default:
        return false;
    }
}

class HandleTable {
  public:
    OpenHandle* find(HFILE handle) {
        if (handle < firstHandle) return nullptr;
        std::size_t slot = static_cast<std::size_t>(handle - firstHandle);
        return slot < slots_.size() ? slots_[slot].get() : nullptr;
    }

    // Freed numbers are given out again oldest first, so a stale handle rarely meets a new file.
    // Only when not full.
    HFILE add(std::unique_ptr<OpenHandle> handle) {
        std::size_t slot = slots_.size();
        if (!free_.empty()) {
            slot = free_.front();
            free_.pop_front();
        } else {
            slots_.emplace_back();
        }
        slots_[slot] = std::move(handle);
        return firstHandle + static_cast<HFILE>(slot);
    }

    std::unique_ptr<OpenHandle> remove(HFILE handle) {
        std::size_t slot = static_cast<std::size_t>(handle - firstHandle);
        free_.push_back(slot);
        return std::move(slots_[slot]);
    }

    // A handle open on this file that conflicts with an open of this access and share mode.
    bool conflicts(dev_t device, ino_t inode, bool writes, UINT share) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const auto& open) {
            return open && open->device == device && open->inode == inode &&
                   (denies(open->share, writes) || denies(share, open->writes));
        });
    }

    bool full() const { return free_.empty() && slots_.size() == maxHandles; }

    bool isOpen(dev_t device, ino_t inode) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const auto& open) {
            return open && open->device == device && open->inode == inode;
        });
    }

  private:
    std::vector<std::unique_ptr<OpenHandle>> slots_;
    std::deque<std::size_t> free_;
};

HandleTable& handles() {
    static HandleTable table;
    return table;
}

void describe(OFSTRUCT* info, LPCSTR path, int error) {
    if (info == nullptr) return;
    std::memset(info, 0, sizeof *info);
    info->cBytes = sizeof *info;
    info->nErrCode = static_cast<WORD>(error);
    std::optional<dosname::DosPath> parsed = dosname::parseDosPath(path);
    if (parsed) {
        for (std::string& component : parsed->components)
            component = dosname::upperCaseOem(component);
    }
    std::string name = parsed ? dosname::formatDosPath(*parsed) : std::string(path);
    info->fFixedDisk = parsed && GetDriveType(parsed->drive) == DRIVE_REMOVABLE ? 0 : 1;
    std::size_t length = std::min(name.size(), sizeof info->szPathName - 1);
    std::memcpy(info->szPathName, name.data(), length);
}

int deleteFile(LPCSTR path) {
    return dos::deleteFile(
        path, [](dev_t device, ino_t inode) { return handles().isOpen(device, inode); });
}

HFILE addHandle(dos::HostFile& host, bool writes, UINT share) {
    std::optional<struct stat> statusAtOpen;
    if (!writes) statusAtOpen = host.opened;
    auto open = std::make_unique<OpenHandle>(OpenHandle{dos::BufferedFile(std::move(host.fd)),
                                                        host.device,
                                                        host.inode,
                                                        writes,
                                                        share,
                                                        {},
                                                        statusAtOpen});
    return handles().add(std::move(open));
}

// A handle for the file just opened, unless a handle open on it keeps it from this access and
// share mode; an existing file opened to create is cut to length zero.
int takeOpened(dos::HostFile& host, bool create, UINT share, HFILE& handle) {
    if (!host.created && handles().conflicts(host.device, host.inode, create, share)) {
        return DOS_ERROR_SHARING_VIOLATION;
    }
    if (create && !host.created && ::ftruncate(host.fd.get(), 0) != 0) {
        return DOS_ERROR_ACCESS_DENIED;
    }
    handle = addHandle(host, create, share);
    return 0;
}

// Opens for reading, or with OF_CREATE for reading and writing from length zero.
int openFile(LPCSTR path, UINT mode, HFILE& handle) {
    bool create = (mode & OF_CREATE) != 0;
    if (!create && (mode & accessMask) != OF_READ) return DOS_ERROR_INVALID_ACCESS;
    if (handles().full()) return DOS_ERROR_TOO_MANY_OPEN_FILES;
    UINT share = mode & shareMask;
    dos::HostFile host;
    if (int error = create ? dos::openForWriting(path, host) : dos::openForReading(path, host)) {
        return error;
    }
    return takeOpened(host, create, share, handle);
}

} // namespace

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT mode) {
    if (path == nullptr) return HFILE_ERROR;
    int error = DOS_ERROR_INVALID_ACCESS;
    HFILE handle = HFILE_ERROR;
    if ((mode & ~supportedModes) == 0) {
        if ((mode & OF_DELETE) != 0) {
            error = deleteFile(path);
            if (error == 0) handle = deletedAnswer;
        } else {
            error = openFile(path, mode, handle);
        }
    }
    describe(info, path, error);
    return error == 0 ? handle : HFILE_ERROR;
}

HFILE DosOpenFoundFile(const DosFindData* found, UINT share) {
    std::shared_ptr<dos::OpenDirectory> directory;
    std::string_view hostName;
    if (found == nullptr || (share & ~shareMask) != 0 || handles().full() ||
        !dos::lastFoundBy(found->search, directory, hostName)) {
        return HFILE_ERROR;
    }
    dos::HostFile host;
    HFILE handle = HFILE_ERROR;
    if (dos::openInDirectoryForReading(std::move(directory), hostName, host) != 0 ||
        takeOpened(host, false, share, handle) != 0) {
        return HFILE_ERROR;
    }
    return handle;
}

HFILE DosCreateTempFile(LPSTR path, UINT size) {
    if (path == nullptr || handles().full()) return HFILE_ERROR;
    std::size_t length = std::strlen(path);
    if (length + dos::temporaryNameLength >= size) return HFILE_ERROR;
    dos::HostFile host;
    std::string made;
    if (dos::createTemporaryFile(std::string_view(path, length), host, made) != 0) {
        return HFILE_ERROR;
    }
    std::memcpy(path, made.c_str(), made.size() + 1);
    return addHandle(host, true, OF_SHARE_EXCLUSIVE);
}

namespace {

// A handle on a new file that `make` makes for the path, or HFILE_ERROR with the DOS error in
// *error (when not null).
template <typename Make> HFILE addNewFile(LPCSTR path, int* error, Make make) {
    int failure = DOS_ERROR_PATH_NOT_FOUND;
    if (path != nullptr) failure = handles().full() ? DOS_ERROR_TOO_MANY_OPEN_FILES : 0;
    dos::HostFile host;
    if (failure == 0) failure = make(host);
    if (error != nullptr) *error = failure;
    return failure == 0 ? addHandle(host, true, OF_SHARE_EXCLUSIVE) : HFILE_ERROR;
}

} // namespace

HFILE DosCreateNewFile(LPCSTR path, int* error) {
    return addNewFile(path, error,
                      [&](dos::HostFile& host) { return dos::createNewFile(path, host); });
}

HFILE DosCreateUnnamedFile(LPCSTR path, int* error) {
    dos::UnnamedFile unnamed;
    HFILE handle = addNewFile(path, error, [&](dos::HostFile& host) {
        return dos::createUnnamedFile(path, host, unnamed);
    });
    if (handle != HFILE_ERROR) handles().find(handle)->unnamed = std::move(unnamed);
    return handle;
}

int DosNameUnnamedFile(HFILE file, LPCSTR path) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr || !open->unnamed) return DOS_ERROR_INVALID_HANDLE;
    if (path == nullptr) return DOS_ERROR_PATH_NOT_FOUND;
    // A name is given to whole contents only: what the handle holds back goes out first.
    if (!open->file.flush()) return DOS_ERROR_WRITE_FAULT;
    if (int error = dos::nameUnnamedFile(open->file.fd(), *open->unnamed, path)) return error;
    open->unnamed.reset();
    return 0;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr || (buffer == nullptr && count > 0)) return static_cast<UINT>(HFILE_ERROR);
    std::optional<std::size_t> read = open->file.read(buffer, count);
    return read ? static_cast<UINT>(*read) : static_cast<UINT>(HFILE_ERROR);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr || !open->writes) return static_cast<UINT>(HFILE_ERROR);
    if (count == 0) return open->file.truncate() ? 0 : static_cast<UINT>(HFILE_ERROR);
    if (buffer == nullptr) return static_cast<UINT>(HFILE_ERROR);
    return static_cast<UINT>(open->file.write(buffer, count));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr) return HFILE_ERROR;
    std::int64_t base = 0;
    if (origin == 1) {
        base = static_cast<std::int64_t>(open->file.position());
    } else if (origin == 2) {
        std::optional<std::uint64_t> size = open->file.size();
        if (!size) return HFILE_ERROR;
        base = static_cast<std::int64_t>(*size);
    } else if (origin != 0) {
        return HFILE_ERROR;
    }
    if (!open->file.seek(base + offset)) return HFILE_ERROR;
    // The program's positions are 32-bit; past 2 GiB it sees the largest one it can hold.
    constexpr std::uint64_t largest = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(std::min(open->file.position(), largest));
}

LONG DosCopyHandleData(HFILE from, HFILE to, LONG count) {
    OpenHandle* source = handles().find(from);
    OpenHandle* target = handles().find(to);
    if (source == nullptr || target == nullptr || source == target || !target->writes ||
        count < 0) {
        return HFILE_ERROR;
    }
    std::size_t copied = 0;
    switch (target->file.copyFrom(source->file, static_cast<std::size_t>(count), copied)) {
    case dos::BufferedFile::HostCopy::Done:
        return static_cast<LONG>(copied);
    case dos::BufferedFile::HostCopy::Unavailable:
        return HOST_COPY_UNAVAILABLE;
    default:
        return HFILE_ERROR;
    }
}

HFILE _lclose(HFILE file) {
    if (handles().find(file) == nullptr) return HFILE_ERROR;
    std::unique_ptr<OpenHandle> open = handles().remove(file);
    if (!open->unnamed) return open->file.close() ? 0 : HFILE_ERROR;
    // Never named: nothing of it is to stay, so nothing more is written.
    bool closed = open->file.discard();
    dos::discardUnnamedFile(*open->unnamed);
    return closed ? 0 : HFILE_ERROR;
}

namespace {

BOOL setTime(HFILE file, const timespec& stamp) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr) return FALSE;
    return open->file.setModificationTime(stamp) ? TRUE : FALSE;
}

} // namespace

BOOL DosSetFileDateTime(HFILE file, WORD date, WORD time) {
    return setTime(file, timespec{dosname::fromDosDateTime(date, time), 0});
}

BOOL DosGetHandleStatus(HFILE file, DosFileStatus* status) {
    OpenHandle* open = handles().find(file);
    if (open == nullptr || status == nullptr) return FALSE;
    std::optional<struct stat> host =
        open->statusAtOpen ? std::exchange(open->statusAtOpen, std::nullopt) : open->file.status();
    if (!host) return FALSE;
    // A handle knows no name: nothing shows it hidden.
    *status = dos::fileStatusOf({}, *host, false);
    return TRUE;
}

BOOL DosSetHandleTime(HFILE file, const DosFileTime* modified) {
    if (modified == nullptr || modified->nanoseconds < 0 ||
        modified->nanoseconds >= 1'000'000'000) {
        return FALSE;
    }
    return setTime(file, timespec{static_cast<time_t>(modified->seconds), modified->nanoseconds});
}

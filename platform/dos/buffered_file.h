// An open host file read and written through one buffer, so that the host sees large
// aligned pieces whatever sizes the program asks for (the file engine copies in pieces of
// 32,767 bytes, which would cost the host a partial page at every call).
//
// One logical position; the buffer holds either data read ahead or data not yet written,
// never both. Closed files give their buffers back for the next files opened. Reads start their
// piece at a 4 KiB boundary; the pieces written end at boundaries of the piece size. A failed host
// write marks the file failed: every later write takes nothing and close reports it.
#pragma once

#include "dos/unique_fd.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace dos {

class BufferedFile {
  public:
    // 256 KiB: large enough that the host calls cost little, small enough that the buffers
    // of a copy stay in the processor's cache (1 MiB pieces made a copy three times slower).
    static constexpr std::size_t pieceSize = std::size_t{1} << 18;

    explicit BufferedFile(UniqueFd fd);

    int fd() const { return fd_.get(); }
    std::uint64_t position() const { return position_; }

    // The count read, or nullopt on a host error before anything was read.
    std::optional<std::size_t> read(void* data, std::size_t count);
    // The count taken: all of it, or fewer when the host refused part of the data.
    std::size_t write(const void* data, std::size_t count);
    // Cuts (or extends) the file at the position.
    bool truncate();
    bool seek(std::int64_t position);
    std::optional<std::uint64_t> size();
    // The host's status of the file, its size counting the writes held back.
    std::optional<struct stat> status() const;
    enum class HostCopy { Done, Unavailable, Failed };
    // Copies up to count bytes from source's position to this file's position by the host's
    // own copy, which moves both positions on: Done with `copied` the count (0 at source's
    // end); Unavailable when the host cannot copy between these two files (nothing changed:
    // the caller copies through memory instead); Failed when the host refused the data, which
    // marks the file failed as a failed write does.
    HostCopy copyFrom(BufferedFile& source, std::size_t count, std::size_t& copied);
    // Writes out what the buffer holds; false when the file is incomplete.
    bool flush();
    // The time of last change to keep: set now, and again at close when written since.
    bool setModificationTime(const timespec& time);
    // Flushes and closes; false when the file could not be completed or closed.
    bool close();
    // Closes without writing out what the buffer holds, for a file that goes anyway; false when
    // the host would not close it.
    bool discard();

  private:
    enum class State { Empty, Reading, Writing };

    char* buffer();
    std::size_t writePieceEnd() const;
    // Writes the buffer's waiting data; the count that reached the host.
    std::size_t writeOut();

    UniqueFd fd_;
    struct ReturnToPool {
        void operator()(char* memory) const;
    };
    std::unique_ptr<char, ReturnToPool> buffer_; // taken at the first read or write
    State state_ = State::Empty;
    std::uint64_t position_ = 0;
    std::uint64_t bufferStart_ = 0; // file offset of the buffer's first byte
    std::size_t bufferLength_ = 0;  // bytes read ahead, or bytes waiting to be written
    bool failed_ = false;
    std::optional<timespec> modified_;
    bool timeSetAfterWrites_ = false; // modified_ already holds on the disk
};

} // namespace dos

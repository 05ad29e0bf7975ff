/*
 * Serves reads and writes of any size from one buffer per file, going to the host with explicit
 * offsets. The logical position moves on its own; the state says whether the buffer holds
 * read-ahead or waiting writes, and each operation first flushes or drops what would conflict with
 * it. Waiting data reaches the host when a piece fills, on a flush, or before an operation that
 * needs the host's view to be current. A failed write stays recorded until close, which reports
 * it.
 */
#include "dos/buffered_file.h"

#include "dos/host_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dos {
namespace {

// Must stay a power of two, as read masks positions with it, and a divisor of pieceSize, as
// aligned_alloc expects.
constexpr std::size_t readAlignment = 4096;

ssize_t readAt(int fd, void* data, std::size_t count, std::uint64_t offset) {
    for (;;) {
        ssize_t got = ::pread(fd, data, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

// Buffers of closed files, kept for the next files opened: a copy opens two files for every
// file it copies, and a fresh buffer would cost a mapping and its page faults each time.
// Handles are used from one thread.
struct BufferPool {
    static constexpr std::size_t kept = 2;
    std::array<char*, kept> buffers;
    std::size_t count;

    // May return nullptr when memory runs out; a reused buffer still holds the last file's bytes.
    char* take() {
        if (count > 0) return buffers[--count];
        return static_cast<char*>(std::aligned_alloc(readAlignment, BufferedFile::pieceSize));
    }
    void giveBack(char* buffer) {
        if (count < kept) {
            buffers[count++] = buffer;
        } else {
            std::free(buffer);
        }
    }
};

// Constant initialization makes the pool usable from other static initializers, whatever their
// order.
constinit BufferPool pool{};

} // namespace

void BufferedFile::ReturnToPool::operator()(char* memory) const {
    pool.giveBack(memory);
}

BufferedFile::BufferedFile(UniqueFd fd) : fd_(std::move(fd)) {}

char* BufferedFile::buffer() {
    if (!buffer_) buffer_.reset(pool.take());
    return buffer_.get();
}

// The buffer length at which the file offset meets a piece boundary: from offset 100,000 it is
// 162,144, from 262,144 a full 262,144. It is never 0 and never exceeds the buffer.
std::size_t BufferedFile::writePieceEnd() const {
    return pieceSize - static_cast<std::size_t>(bufferStart_ % pieceSize);
}

std::optional<std::size_t> BufferedFile::read(void* data, std::size_t count) {
    if (state_ == State::Writing && !flush()) return std::nullopt;
    char* out = static_cast<char*>(data);
    std::size_t done = 0;
    // A host read that came back short met the end of the file: reading on in this call
    // would only meet it again.
    bool endMet = false;
    while (done < count) {
        // A seek leaves the buffer alone, so a position still inside the read-ahead is served
        // without a host call.
        if (state_ == State::Reading && position_ >= bufferStart_ &&
            position_ < bufferStart_ + bufferLength_) {
            std::size_t offset = static_cast<std::size_t>(position_ - bufferStart_);
            std::size_t piece = std::min(count - done, bufferLength_ - offset);
            std::memcpy(out + done, buffer_.get() + offset, piece);
            done += piece;
            position_ += piece;
            continue;
        }
        if (endMet) break;
        // A request as large as a piece goes straight to the caller's memory.
        bool direct = count - done >= pieceSize;
        char* target = direct ? out + done : buffer();
        if (target == nullptr) return done > 0 ? std::optional(done) : std::nullopt;
        // A buffered read starts at the boundary below: position 5000 reads from 4096, and the
        // next turn copies from buffer offset 904.
        std::uint64_t start = direct ? position_ : position_ & ~std::uint64_t{readAlignment - 1};
        std::size_t wanted = direct ? count - done : pieceSize;
        ssize_t got = readAt(fd_.get(), target, wanted, start);
        // Bytes already delivered outweigh the error: the caller gets the short count.
        if (got < 0) return done > 0 ? std::optional(done) : std::nullopt;
        std::size_t length = static_cast<std::size_t>(got);
        endMet = length < wanted;
        if (direct) {
            done += length;
            position_ += length;
            continue;
        }
        state_ = State::Reading;
        bufferStart_ = start;
        bufferLength_ = length;
        if (position_ >= start + length) break; // the end of the file
    }
    return done;
}

std::size_t BufferedFile::write(const void* data, std::size_t count) {
    if (failed_) return 0;
    // Read-ahead can simply be dropped, since position_ does not depend on it.
    if (state_ == State::Reading) {
        state_ = State::Empty;
        bufferLength_ = 0;
    }
    timeSetAfterWrites_ = false;
    // Waiting data must be one contiguous run, so a write after a seek elsewhere first sends out
    // the old run.
    if (state_ == State::Writing && position_ != bufferStart_ + bufferLength_ && !flush()) {
        return 0;
    }
    const char* in = static_cast<const char*>(data);
    const std::uint64_t callStart = position_;
    std::size_t accepted = 0; // of this call, on the disk
    std::size_t pending = 0;  // of this call, in the buffer
    while (accepted + pending < count) {
        if (state_ != State::Writing) {
            if (buffer() == nullptr) break;
            state_ = State::Writing;
            bufferStart_ = position_;
            bufferLength_ = 0;
        }
        // A write of 200,000 bytes at offset 100,000 first fills 162,144 and sends them out; the
        // other 37,856 wait in a run starting at 262,144.
        std::size_t piece = std::min(writePieceEnd() - bufferLength_, count - accepted - pending);
        std::memcpy(buffer_.get() + bufferLength_, in + accepted + pending, piece);
        bufferLength_ += piece;
        pending += piece;
        position_ += piece;
        if (bufferLength_ < writePieceEnd()) continue;

        std::size_t earlier = bufferLength_ - pending; // taken by earlier calls
        std::size_t written = writeOut();
        if (failed_) {
            // The host takes the buffer from its front, so earlier calls' bytes count first: with
            // 1000 earlier bytes and 1500 written, 500 are this call's. The position goes back to
            // just after them.
            std::size_t mine = written > earlier ? written - earlier : 0;
            position_ = callStart + accepted + mine;
            return accepted + mine;
        }
        accepted += pending;
        pending = 0;
    }
    return accepted + pending;
}

// Empties the buffer even on failure: the lost bytes are not retried, and failed_ keeps the loss
// known to flush and close.
std::size_t BufferedFile::writeOut() {
    std::size_t length = bufferLength_;
    std::size_t written = hostWriteAll(fd_.get(), buffer_.get(), length, bufferStart_);
    if (written < length) failed_ = true;
    state_ = State::Empty;
    bufferLength_ = 0;
    return written;
}

namespace {

// The errors of a host that has no copy between these two files: another file system, an old
// kernel, a file system that does not offer it.
bool isCopyUnavailable(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

} // namespace

BufferedFile::HostCopy BufferedFile::copyFrom(BufferedFile& source, std::size_t count,
                                              std::size_t& copied) {
    copied = 0;
    if (failed_) return HostCopy::Failed;
    if (!flush()) return HostCopy::Failed;
    state_ = State::Empty; // data read ahead here would be stale once the host writes
    bufferLength_ = 0;
    // The host copies only what it has, so the source's waiting writes must reach it first. The
    // source's read-ahead may stay, as its contents do not change.
    if (source.state_ == State::Writing && !source.flush()) return HostCopy::Failed;
    off_t from = static_cast<off_t>(source.position_);
    off_t to = static_cast<off_t>(position_);
    ssize_t done = hostCopyRange(source.fd_.get(), from, fd_.get(), to, count);
    if (done < 0) {
        // Neither position has moved and failed_ is not set, so the caller can go on with read and
        // write.
        if (isCopyUnavailable(errno)) return HostCopy::Unavailable;
        failed_ = true;
        return HostCopy::Failed;
    }
    copied = static_cast<std::size_t>(done);
    source.position_ += copied;
    position_ += copied;
    if (copied > 0) timeSetAfterWrites_ = false;
    return HostCopy::Done;
}

// Also false with nothing waiting, once an earlier write has failed.
bool BufferedFile::flush() {
    if (state_ == State::Writing) writeOut();
    return !failed_;
}

bool BufferedFile::truncate() {
    // Waiting data goes out first; written after the cut, it could lengthen the file again.
    if (!flush()) return false;
    state_ = State::Empty;
    bufferLength_ = 0;
    timeSetAfterWrites_ = false;
    return ::ftruncate(fd_.get(), static_cast<off_t>(position_)) == 0;
}

// No host call is made and a position past the end is accepted; read and write sort out the buffer
// later.
bool BufferedFile::seek(std::int64_t position) {
    if (position < 0) return false;
    position_ = static_cast<std::uint64_t>(position);
    return true;
}

std::optional<struct stat> BufferedFile::status() const {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return std::nullopt;
    if (state_ == State::Writing) {
        auto written = static_cast<off_t>(bufferStart_ + bufferLength_);
        // Waiting writes may lie inside the file: with 10,000 bytes on the disk, 100 waiting at
        // 9950 give 10,050, but at 2000 the size stays 10,000.
        status.st_size = std::max(status.st_size, written);
    }
    return status;
}

std::optional<std::uint64_t> BufferedFile::size() {
    std::optional<struct stat> now = status();
    if (!now) return std::nullopt;
    return static_cast<std::uint64_t>(now->st_size);
}

bool BufferedFile::setModificationTime(const timespec& time) {
    timespec times[2] = {{0, UTIME_OMIT}, time};
    // The flush must come first, as a later host write would replace the time just set. UTIME_OMIT
    // leaves the access time alone.
    if (!flush() || ::futimens(fd_.get(), times) != 0) return false;
    modified_ = time;
    timeSetAfterWrites_ = true;
    return true;
}

bool BufferedFile::close() {
    bool complete = flush();
    buffer_.reset();
    // Writes since setModificationTime have changed the host's time, so it is set again after the
    // last flush.
    if (modified_ && !timeSetAfterWrites_) {
        timespec times[2] = {{0, UTIME_OMIT}, *modified_};
        complete = ::futimens(fd_.get(), times) == 0 && complete;
    }
    // The host's close stands before && so that it runs even when the file is incomplete;
    // release() keeps fd_ from closing the descriptor a second time.
    return ::close(fd_.release()) == 0 && complete;
}

// Neither an earlier failed write nor a modification time still to be restored matters here.
bool BufferedFile::discard() {
    buffer_.reset();
    state_ = State::Empty;
    bufferLength_ = 0;
    return ::close(fd_.release()) == 0;
}

} // namespace dos

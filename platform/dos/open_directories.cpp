#include "dos/open_directories.h"

#include "dos/change_time.h"
#include "dos/mount_table.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>

namespace dos {
namespace {

bool describes(const OpenDirectory& directory, const struct stat& status) {
    return S_ISDIR(status.st_mode) && directory.device == status.st_dev &&
           directory.inode == status.st_ino && sameTime(directory.changed, status.st_ctim);
}

void notePlaceSeen(OpenDirectory& directory, const timespec& parentChanged) {
    directory.parentChanged = parentChanged;
    directory.parentSettled = !changedShortlyBefore(parentChanged, coarseNow());
}

} // namespace

// Only the container is shared with the helper thread, and only under the lock; the
// directories' own fields are read and written by the walks alone.

std::size_t OpenDirectories::KeyHash::operator()(const Key& key) const {
    std::size_t place = std::hash<std::uint64_t>()(key.parentInode * 1000003u ^ key.parentDevice);
    return place ^ (std::hash<std::string>()(key.name) << 1);
}

OpenDirectories& OpenDirectories::instance() {
    // Never destroyed: the helper thread may still be waiting when the program exits.
    static OpenDirectories* directories = [] {
        ::pthread_atfork(prepareFork, afterForkInParent, afterForkInChild);
        return new OpenDirectories();
    }();
    return *directories;
}

// A fork must not copy the lock while the helper thread holds it, nor happen while a helper
// that has finished is still ending (its end frees memory, and a child that copied the
// allocator's lock in that moment would wait for it forever); the child has no helper thread
// until its next walk starts one.
void OpenDirectories::prepareFork() {
    OpenDirectories& directories = instance();
    directories.lock_.lock();
    directories.joinEndedHelper();
}

void OpenDirectories::afterForkInParent() {
    instance().lock_.unlock();
}

void OpenDirectories::afterForkInChild() {
    OpenDirectories& directories = instance();
    directories.releasing_ = false;
    // The parent's helper thread does not exist here: its handle is neither joined nor ended.
    static_cast<void>(directories.helper_.release());
    directories.lock_.unlock();
}

std::shared_ptr<OpenDirectory> OpenDirectories::root(const std::string& hostRoot,
                                                     struct stat& status) {
    std::uint64_t mountReadings = MountTable::host().readings();
    {
        std::lock_guard<std::mutex> hold(lock_);
        dropAllAfterMountChange(mountReadings);
    }
    // The host path follows links, as the drive's configuration means it to.
    std::shared_ptr<OpenDirectory> kept = lookUp(0, 0, hostRoot);
    if (kept != nullptr && ::stat(hostRoot.c_str(), &status) == 0 && describes(*kept, status)) {
        return kept;
    }
    Key key{0, 0, hostRoot};
    UniqueFd fd(::open(hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
        drop(key);
        return nullptr;
    }
    bool pseudo = MountTable::host().isPseudoDevice(status.st_dev);
    return keep(
        std::move(key),
        std::make_shared<OpenDirectory>(OpenDirectory{
            std::move(fd), status.st_dev, status.st_ino, status.st_ctim, pseudo, {}, false}));
}

std::shared_ptr<OpenDirectory>
OpenDirectories::nearestWalkEnd(const std::string& hostRoot, const std::string& dosDirectory,
                                const std::vector<std::size_t>& keyLengths, std::size_t& length,
                                struct stat& status, std::string& hostDirectory, WalkWay& way) {
    std::shared_ptr<OpenDirectory> directory;
    Way found;
    std::uint64_t watches = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        dropWhatMountsAndMovesChanged();
        watches = watchings_;
        way.seen.drops = drops_;
        auto nearest = walkEnds_.end();
        std::size_t nearestLength = 0;
        for (auto end = walkEnds_.begin(); end != walkEnds_.end(); ++end) {
            std::size_t size = end->dosDirectory.size();
            if (size > nearestLength && dosDirectory.starts_with(end->dosDirectory) &&
                std::binary_search(keyLengths.begin(), keyLengths.end(), size)) {
                nearest = end;
                nearestLength = size;
            }
        }
        if (nearest == walkEnds_.end() || !startReleasing()) return nullptr;
        Clock::time_point now = Clock::now();
        if (!rootStillLeadsTo(*nearest, hostRoot, now)) return nullptr;
        walkEnds_.splice(walkEnds_.begin(), walkEnds_, nearest);
        lastUse_ = now;
        way.seen.at = nearest->rootSeen;
        directory = nearest->way.back();
        hostDirectory.assign(nearest->hostDirectory);
        found = nearest->way;
        length = nearestLength;
    }
    // Without the mount table's notice a mount could cover a directory on the way unseen. A
    // directory removed, or replaced by a rename over it, keeps its descriptor but no link.
    if (mountReadings_ == 0 || ::fstat(directory->fd.get(), &status) != 0 || status.st_nlink == 0) {
        return nullptr;
    }
    way.watched = found.size();
    way.directories = std::move(found);
    way.watches = watches;
    return directory;
}

void OpenDirectories::dropWhatMountsAndMovesChanged() {
    // One host call tells of both a mount and a move.
    pollfd moves{moves_.valid() ? moves_.get() : -1, POLLIN, 0};
    dropAllAfterMountChange(MountTable::host().readingsAlongWith(moves));
    if ((moves.revents & POLLIN) != 0) dropWalkEndsAfterMoves();
}

bool OpenDirectories::walkEndsKeptSince(const KeptEndSeen& seen) {
    std::lock_guard<std::mutex> hold(lock_);
    dropWhatMountsAndMovesChanged();
    return seen.drops == drops_ && Clock::now() - seen.at < rootLookInterval;
}

// Nothing watches the directories above a drive's root, nor a link on its host path: a
// status of that path, taken again after a while, sees them moved or changed.
bool OpenDirectories::rootStillLeadsTo(WalkEnd& end, const std::string& hostRoot,
                                       Clock::time_point now) {
    if (now - end.rootSeen < rootLookInterval) return true;
    const OpenDirectory& root = *end.way.front();
    struct stat status {};
    if (::stat(hostRoot.c_str(), &status) != 0 || status.st_dev != root.device ||
        status.st_ino != root.inode) {
        dropWalkEnds();
        return false;
    }
    end.rootSeen = now;
    return true;
}

void OpenDirectories::keepWalkEnd(std::string dosDirectory, const WalkWay& way,
                                  std::string hostDirectory) {
    std::lock_guard<std::mutex> hold(lock_);
    const bool extends = way.watched > 0 && way.watches == watchings_;
    if (way.directories.empty() || (!extends && !walkedBefore(dosDirectory)) || !startReleasing() ||
        !watchForMoves(way.directories, extends ? way.watched : 0)) {
        return;
    }
    std::erase_if(walkEnds_, [&](const WalkEnd& end) { return end.dosDirectory == dosDirectory; });
    walkEnds_.push_front(
        WalkEnd{std::move(dosDirectory), way.directories, std::move(hostDirectory), Clock::now()});
    if (walkEnds_.size() > walkEndCapacity) walkEnds_.pop_back();
    lastUse_ = Clock::now();
}

bool OpenDirectories::walkedBefore(const std::string& dosDirectory) {
    auto seen = std::find(walkedOnce_.begin(), walkedOnce_.end(), dosDirectory);
    if (seen != walkedOnce_.end()) {
        walkedOnce_.erase(seen);
        return true;
    }
    walkedOnce_.push_front(dosDirectory);
    if (walkedOnce_.size() > walkEndCapacity) walkedOnce_.pop_back();
    return false;
}

bool OpenDirectories::watchForMoves(const Way& way, std::size_t from) {
    // Watches of directories no longer on any kept way pile up until all are dropped at once.
    if (watchesAdded_ + way.size() - from > watchLimit) {
        dropWatches();
        from = 0;
    }
    // Elsewhere another host or a server program may move a directory unseen.
    for (std::size_t i = from; i < way.size(); ++i) {
        if (!MountTable::host().isLocalDevice(way[i]->device)) return false;
    }
    if (!moves_.valid()) moves_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!moves_.valid()) return false;
    for (std::size_t i = from; i < way.size(); ++i) {
        const std::shared_ptr<OpenDirectory>& directory = way[i];
        // The descriptor's own name leads to the directory wherever it is now.
        char name[32];
        std::snprintf(name, sizeof name, "/proc/self/fd/%d", directory->fd.get());
        if (::inotify_add_watch(moves_.get(), name, IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR) <
            0) {
            return false;
        }
        ++watchesAdded_;
    }
    return true;
}

void OpenDirectories::dropWalkEnds() {
    walkEnds_.clear();
    ++drops_;
}

// Closing the watches waits for the host to let go of them (milliseconds), so they stay
// while the walks' ends come and go.
void OpenDirectories::dropWatches() {
    dropWalkEnds();
    moves_.reset();
    watchesAdded_ = 0;
    ++watchings_;
}

void OpenDirectories::dropWalkEndsAfterMoves() {
    if (!moves_.valid()) return;
    alignas(inotify_event) char events[4096];
    if (::read(moves_.get(), events, sizeof events) > 0) dropWalkEnds();
}

std::shared_ptr<OpenDirectory> OpenDirectories::kept(const OpenDirectory& parent,
                                                     const std::string& hostName) {
    return lookUp(parent.device, parent.inode, hostName);
}

bool OpenDirectories::unchanged(const OpenDirectory& directory, const struct stat& parentStatus,
                                struct stat& status) const {
    // Without the mount table's notice a mount could cover the entry unseen.
    return mountReadings_ != 0 && directory.parentSettled &&
           sameTime(directory.parentChanged, parentStatus.st_ctim) &&
           ::fstat(directory.fd.get(), &status) == 0 && describes(directory, status);
}

std::shared_ptr<OpenDirectory> OpenDirectories::child(const OpenDirectory& parent,
                                                      const struct stat& parentStatus,
                                                      const std::string& hostName,
                                                      std::shared_ptr<OpenDirectory> kept,
                                                      struct stat& status) {
    if (kept != nullptr && describes(*kept, status)) {
        notePlaceSeen(*kept, parentStatus.st_ctim);
        return kept;
    }
    return open(Key{parent.device, parent.inode, hostName}, parent.fd.get(), parentStatus, status);
}

std::shared_ptr<OpenDirectory>
OpenDirectories::open(Key key, int parentFd, const struct stat& parentStatus, struct stat& status) {
    UniqueFd fd(
        ::openat(parentFd, key.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
        drop(key);
        return nullptr;
    }
    auto directory = std::make_shared<OpenDirectory>(OpenDirectory{
        std::move(fd), status.st_dev, status.st_ino, status.st_ctim, false, {}, false});
    notePlaceSeen(*directory, parentStatus.st_ctim);
    return keep(std::move(key), std::move(directory));
}

std::shared_ptr<OpenDirectory> OpenDirectories::lookUp(dev_t parentDevice, ino_t parentInode,
                                                       const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    // The probe keeps its text's memory from one lookup to the next.
    probe_.parentDevice = parentDevice;
    probe_.parentInode = parentInode;
    probe_.name.assign(name);
    auto found = byKey_.find(probe_);
    // Without the helper thread nothing would close it in time.
    if (found == byKey_.end() || !startReleasing()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    lastUse_ = Clock::now();
    return found->second->directory;
}

std::shared_ptr<OpenDirectory> OpenDirectories::keep(Key key,
                                                     std::shared_ptr<OpenDirectory> directory) {
    std::lock_guard<std::mutex> hold(lock_);
    // Without the helper thread nothing would close it in time: the walk uses it alone.
    if (!startReleasing()) return directory;
    if (auto old = byKey_.find(key); old != byKey_.end()) {
        entries_.erase(old->second);
        byKey_.erase(old);
    }
    entries_.push_front(Entry{key, directory});
    byKey_.emplace(std::move(key), entries_.begin());
    while (entries_.size() > capacity) {
        byKey_.erase(entries_.back().key);
        entries_.pop_back();
    }
    lastUse_ = Clock::now();
    return directory;
}

void OpenDirectories::drop(const Key& key) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = byKey_.find(key);
    if (found == byKey_.end()) return;
    entries_.erase(found->second);
    byKey_.erase(found);
}

void OpenDirectories::dropAll() {
    byKey_.clear();
    entries_.clear();
    dropWatches();
}

void OpenDirectories::dropAllAfterMountChange(std::uint64_t mountReadings) {
    if (mountReadings == mountReadings_) return;
    dropAll(); // a mount may now cover any directory kept
    mountReadings_ = mountReadings;
}

void OpenDirectories::noteChanged(OpenDirectory& directory, const timespec& before,
                                  const timespec& after) {
    // A directory that had changed already since the walk is opened afresh at its next use.
    if (sameTime(directory.changed, before)) directory.changed = after;
}

void OpenDirectories::forget(const struct stat& parent, const std::string& hostName) {
    drop(Key{parent.st_dev, parent.st_ino, hostName});
    std::lock_guard<std::mutex> hold(lock_);
    dropWalkEnds(); // any of them may lie below it
}

void OpenDirectories::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    dropAll();
}

// With the lock held: true once the helper thread runs.
bool OpenDirectories::startReleasing() {
    if (releasing_) return true;
    joinEndedHelper();
    try {
        helper_ = std::make_unique<std::thread>([this] { releaseWhenIdle(); });
    } catch (const std::system_error&) {
        return false;
    }
    releasing_ = true;
    return true;
}

// With the lock held and no helper running its loop: waits for the last one to end.
void OpenDirectories::joinEndedHelper() {
    if (releasing_ || helper_ == nullptr) return;
    helper_->join();
    helper_.reset();
}

// The helper thread: closes every descriptor once none was used for the idle limit, and ends;
// the next descriptor kept starts it again. It waits out the limit even when all was dropped
// meanwhile (by a mount, say): the walks that follow keep directories again at once, and a
// thread started anew for each of them would cost more than one that sleeps.
void OpenDirectories::releaseWhenIdle() {
    std::unique_lock<std::mutex> hold(lock_);
    for (Clock::time_point deadline; Clock::now() < (deadline = lastUse_ + idleLimit);) {
        hold.unlock();
        std::this_thread::sleep_until(deadline);
        hold.lock();
    }
    dropAll();
    releasing_ = false;
}

} // namespace dos

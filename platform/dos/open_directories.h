// Descriptors of recently walked directories, kept open so that a walk need not open every
// directory again from the drive's root: a tree copy or deletion walks the same few
// directories for every file.
//
// A descriptor is reused only while the host still shows the same directory at that place.
// Its entry in the parent is looked at again before each use (a drive's root at its host
// path), and device, inode and time of change must be what the layer last saw; so a
// directory renamed, replaced (by a link, too), changed or remounted outside Tralo is opened
// afresh, as a walk from the root would open it. Where the parent's time of change is the
// one it had when that entry was last looked at, and that time was already settled then
// (change_time.h), the parent cannot have changed, so a status of the open descriptor itself
// serves; any change of the mount table drops every descriptor. Changes made through the
// layer record the directory's new time of change; a directory the layer removes or renames
// is dropped.
//
// A walk's end is kept too, under its drive's host root and the DOS names that led to it, so
// that the next walk to the same directory (a copy walks to the same two for every file)
// takes one status of its descriptor instead of one per directory on the way. Every directory
// on that way is watched for being moved: no directory on the way can be renamed or replaced
// (by a link, too) without one of them moving or the end losing its last link, so while none
// has moved, the end still has a link and the drive's root is still what its host path leads
// to (looked at again every `rootLookInterval`, as nothing watches the directories above it),
// the directory is the one those names reach, as DOS names stay with their entries. Any move
// drops every walk's end; they go with the descriptors, too.
// A walk's end is kept from the second walk to it on: a tree walk that lists each directory
// once would only pay for the watches. A walk below a kept end goes on from it, and its own
// end is kept at once, watching only the directories it added: a walk down a tree costs the
// same at every depth. Only on local file systems: on a network one, or one a
// user-space program serves, a move made elsewhere raises no watch.
//
// Bounds: at most `capacity` descriptors (the least recently used is closed), and all of them
// are closed once no walk has used the cache for `idleLimit`, by a helper thread, so that an
// idle Tralo never keeps a medium from being unmounted. A walk holds its own reference: a
// descriptor dropped while a walk uses it closes when that walk ends.
#pragma once

#include "dos/unique_fd.h"

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dos {

struct OpenDirectory {
    UniqueFd fd;
    dev_t device;
    ino_t inode;
    timespec changed; // the time of change the layer last saw
    bool pseudo;      // a pseudo file system's directory (only a drive's root is ever one)
    // The parent's time of change when this directory's entry there was last looked at, and
    // whether that time was settled then.
    timespec parentChanged;
    bool parentSettled;
};

class OpenDirectories {
  public:
    static constexpr std::size_t capacity = 64;
    static constexpr std::chrono::milliseconds idleLimit{1000};
    static constexpr std::chrono::milliseconds rootLookInterval{100};

    static OpenDirectories& instance();

    // A drive's root directory, open, and its status; nullptr when it cannot be opened.
    std::shared_ptr<OpenDirectory> root(const std::string& hostRoot, struct stat& status);
    // The directory kept for hostName in parent, not yet checked; nullptr when none is.
    std::shared_ptr<OpenDirectory> kept(const OpenDirectory& parent, const std::string& hostName);
    // Whether a kept directory is still where it was without its entry being looked at again:
    // its parent, now parentStatus, cannot have changed since. `status` becomes its own.
    bool unchanged(const OpenDirectory& directory, const struct stat& parentStatus,
                   struct stat& status) const;
    // The directory hostName in parent, whose status the caller has just taken from the
    // parent without following a link: `kept` when that still is it, else opened afresh;
    // nullptr when it cannot be opened. `status` becomes the status of the directory returned.
    std::shared_ptr<OpenDirectory> child(const OpenDirectory& parent,
                                         const struct stat& parentStatus,
                                         const std::string& hostName,
                                         std::shared_ptr<OpenDirectory> kept, struct stat& status);

    using Way = std::vector<std::shared_ptr<OpenDirectory>>;
    using Clock = std::chrono::steady_clock;

    // A kept end as a walk resumed it: when its root's host path was last looked at, and how
    // often the walks' ends had been dropped then.
    struct KeptEndSeen {
        std::uint64_t drops = 0;
        Clock::time_point at{};
    };

    // A walk's way: every directory it passed, from the root to its end, and of them the
    // first `watched`, which the kept end it resumed had watched under `watches`.
    struct WalkWay {
        Way directories;
        std::size_t watched = 0;
        std::uint64_t watches = 0;
        KeptEndSeen seen; // of the kept end it resumed
    };

    // Of the kept walks' ends, the one reached by the longest leading part of these DOS names
    // that is a whole key (its length one of keyLengths, in increasing order), when it is
    // still there: `length` becomes its key's length, `status` its own, `hostDirectory` its
    // host path and `way` the way to it. nullptr when none is kept or it moved.
    std::shared_ptr<OpenDirectory> nearestWalkEnd(const std::string& hostRoot,
                                                  const std::string& dosDirectory,
                                                  const std::vector<std::size_t>& keyLengths,
                                                  std::size_t& length, struct stat& status,
                                                  std::string& hostDirectory, WalkWay& way);
    // Whether the walk's end resumed as `seen` tells is still kept, after a look for mounts and
    // moves as a walk takes, and a walk would not look at its root's host path again yet: while
    // it is, its directory still is what its DOS names reach.
    bool walkEndsKeptSince(const KeptEndSeen& seen);
    // A walk that went on from a kept end is kept at once, watching only the directories it
    // added; one from the root is kept from its second time on: a tree walk that lists each
    // directory once would only pay for the watches.
    void keepWalkEnd(std::string dosDirectory, const WalkWay& way, std::string hostDirectory);

    // The layer changed the directory's entries, so that its time of change went from
    // `before` to `after`.
    void noteChanged(OpenDirectory& directory, const timespec& before, const timespec& after);
    // The layer removed or renamed the directory hostName in parent.
    void forget(const struct stat& parent, const std::string& hostName);
    void clear();

  private:
    struct Key {
        dev_t parentDevice; // 0 with parentInode 0 for a drive's root, named by its host path
        ino_t parentInode;
        std::string name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<OpenDirectory> directory;
    };
    using Entries = std::list<Entry>; // most recently used first
    struct WalkEnd {
        std::string dosDirectory;
        Way way; // the first is the drive's root, the last the walk's end
        std::string hostDirectory;
        Clock::time_point rootSeen; // when the root's host path last led to way.front()
    };
    static constexpr std::size_t walkEndCapacity = 8;
    static constexpr std::size_t watchLimit = 1024;

    OpenDirectories() = default;
    // The directory kept for the key, made the most recently used; nullptr when none is.
    std::shared_ptr<OpenDirectory> lookUp(dev_t parentDevice, ino_t parentInode,
                                          const std::string& name);
    std::shared_ptr<OpenDirectory> open(Key key, int parentFd, const struct stat& parentStatus,
                                        struct stat& status);
    std::shared_ptr<OpenDirectory> keep(Key key, std::shared_ptr<OpenDirectory> directory);
    void drop(const Key& key);
    void dropAll();
    // With the lock held: drops everything when the mount table changed since last looked.
    void dropAllAfterMountChange(std::uint64_t mountReadings);
    // With the lock held: drops what a change of the mount table or a move on a kept way
    // makes stale.
    void dropWhatMountsAndMovesChanged();
    // With the lock held: the walks' ends, and with them the watches on their ways.
    void dropWalkEnds();
    void dropWatches();
    void dropWalkEndsAfterMoves();
    bool watchForMoves(const Way& way, std::size_t from);
    // With the lock held: whether the drive's root is still what its host path leads to, looked
    // at once per rootLookInterval; drops the walks' ends when it is not.
    bool rootStillLeadsTo(WalkEnd& end, const std::string& hostRoot, Clock::time_point now);
    // With the lock held: whether a walk to this key was seen just before; notes it if not.
    bool walkedBefore(const std::string& dosDirectory);
    void releaseWhenIdle();
    bool startReleasing();
    void joinEndedHelper();
    static void prepareFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::mutex lock_;
    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> byKey_;
    std::list<WalkEnd> walkEnds_;       // most recently used first
    std::list<std::string> walkedOnce_; // the keys of recent walks not kept, newest first
    UniqueFd moves_;                    // the watches on the walks' ways
    std::size_t watchesAdded_ = 0;
    std::uint64_t watchings_ = 1;     // grows whenever the watches are dropped
    std::uint64_t drops_ = 0;         // grows whenever the walks' ends are dropped
    Key probe_{};                     // for lookups; keeps its text's memory between them
    std::uint64_t mountReadings_ = 0; // the mount table's, when it last dropped what was kept
    Clock::time_point lastUse_{};
    bool releasing_ = false;              // the helper thread runs, and will close what is kept
    std::unique_ptr<std::thread> helper_; // the last helper thread, until joined
};

} // namespace dos

// Descriptors of recently walked directories, kept open so that a walk need not open every
// directory again from the drive's root: a tree copy or deletion walks the same few
// directories for every file.
//
// A descriptor is reused only while the host still shows the same directory at that place:
// before each use its entry is looked at again in its parent (or, for a drive's root, at the
// root's host path), and device, inode and time of change must be what the layer last saw.
// So a directory renamed, replaced (by a link, too), remounted or changed outside Tralo is
// opened afresh, as a walk from the root would open it. Changes made through the layer record
// the directory's new time of change; a directory the layer removes or renames is dropped.
//
// Bounds: at most `capacity` descriptors (the least recently used is closed), and every one is
// closed once no walk has used the cache for `idleLimit`, by a helper thread, so that an
// idle Tralo never keeps a medium from being unmounted. A walk holds its own reference: a
// descriptor dropped while a walk uses it closes when that walk ends.
#pragma once

#include "dos/unique_fd.h"

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dos {

struct OpenDirectory {
    UniqueFd fd;
    dev_t device;
    ino_t inode;
    timespec changed; // the time of change the layer last saw
    bool pseudo;      // a pseudo file system's directory (only a drive's root is ever one)
};

class OpenDirectories {
  public:
    static constexpr std::size_t capacity = 64;
    static constexpr std::chrono::milliseconds idleLimit{1000};

    static OpenDirectories& instance();

    // A drive's root directory, open, and its status; nullptr when it cannot be opened.
    std::shared_ptr<OpenDirectory> root(const std::string& hostRoot, struct stat& status);
    // The directory hostName in parent, whose status the caller has just taken from the
    // parent without following a link; nullptr when it cannot be opened. `status` becomes
    // the status of the directory returned.
    std::shared_ptr<OpenDirectory> child(const OpenDirectory& parent, const std::string& hostName,
                                         struct stat& status);

    // The layer changed the directory's entries, so that its time of change went from
    // `before` to `after`.
    void noteChanged(OpenDirectory& directory, const timespec& before, const timespec& after);
    // The layer removed or renamed the directory hostName in parent.
    void forget(const struct stat& parent, const std::string& hostName);
    void clear();
    std::size_t size();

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
    using Clock = std::chrono::steady_clock;

    OpenDirectories() = default;
    // The cached directory of the key when it still is the one `status` describes.
    std::shared_ptr<OpenDirectory> reuse(const Key& key, const struct stat& status);
    std::shared_ptr<OpenDirectory> keep(Key key, UniqueFd fd, const struct stat& status,
                                        bool pseudo);
    void drop(const Key& key);
    void releaseWhenIdle();
    bool startReleasing();
    static void prepareFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::mutex lock_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> byKey_;
    Clock::time_point lastUse_{};
    bool releasing_ = false; // the helper thread runs, and will close what is kept
};

} // namespace dos

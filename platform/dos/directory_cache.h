// Directory names cached per host directory (device and inode), so that resolving many paths
// in one directory reads it once.
//
// A cached snapshot is used only while the directory's change time is the one it was read
// at; so a change made outside Tralo is seen at the next lookup. File systems stamp times in
// coarse ticks, so a change made just after a read may keep the time the read saw: a listing
// therefore reads again a directory that had changed less than two seconds before it was
// read. Changes made through the layer are applied to the snapshot in place, and a snapshot
// read again keeps the names the old one gave (directory_names.h). A directory evicted from
// the cache (the least recently used of many, never one of the four used last, however
// large) starts afresh.
#pragma once

#include "dos/directory_names.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

namespace dos {

class DirectoryCache {
  public:
    enum class Use { Lookup, Listing };

    static DirectoryCache& instance();

    // The names of the directory open as directoryFd, whose fstat is `status`; nullptr when
    // it cannot be read. Valid until the next call into the cache.
    const DirectoryNames* names(int directoryFd, const struct stat& status, Use use);
    // The same names as a snapshot that stays as it is while the directory changes: a change
    // through the layer gives the cache a copy of its own to change while one is held.
    std::shared_ptr<const DirectoryNames> snapshot(int directoryFd, const struct stat& status,
                                                   Use use);

    // Applies a change made through the layer to the directory that `before` described just
    // before the change and `after` just after it; a snapshot that was stale already is
    // dropped instead.
    void noteChange(const struct stat& before, const struct stat& after,
                    const std::function<void(DirectoryNames&)>& change);
    void forget(const struct stat& directory);
    void clear();

    std::uint64_t reads() const { return reads_; }

  private:
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::uint64_t>()(key.inode * 1000003u ^ key.device);
        }
    };
    struct Cached {
        std::shared_ptr<DirectoryNames> names;
        timespec changed;
        bool recent; // changed shortly before it was read
        std::list<Key>::iterator age;
    };

    static Key keyOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }
    void touch(Cached& cached);
    void evictOld();
    Cached* cachedNames(int directoryFd, const struct stat& status, Use use);

    std::unordered_map<Key, Cached, KeyHash> cache_;
    std::list<Key> ages_; // most recently used first
    std::size_t cachedNames_ = 0;
    std::uint64_t reads_ = 0;
};

} // namespace dos

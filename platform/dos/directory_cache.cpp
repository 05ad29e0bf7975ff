#include "dos/directory_cache.h"

#include "dos/change_time.h"

#include <malloc.h>

namespace dos {
namespace {

constexpr std::size_t maxDirectories = 1024;
constexpr std::size_t maxNames = 500000;
// The directories used last stay whatever their size: a move between two directories looks
// names up in both in turn, and evicting the larger of them at each turn would read it again
// for every entry moved.
constexpr std::size_t keptWhateverTheirSize = 4;
constexpr std::size_t largeDirectory = 10000;

} // namespace

DirectoryCache& DirectoryCache::instance() {
    static DirectoryCache cache;
    return cache;
}

void DirectoryCache::touch(Cached& cached) {
    ages_.splice(ages_.begin(), ages_, cached.age);
}

DirectoryCache::Cached* DirectoryCache::cachedNames(int directoryFd, const struct stat& status,
                                                    Use use) {
    Key key = keyOf(status);
    std::shared_ptr<DirectoryNames> previous;
    if (auto found = cache_.find(key); found != cache_.end()) {
        Cached& cached = found->second;
        bool current =
            sameTime(cached.changed, status.st_ctim) && !(use == Use::Listing && cached.recent);
        if (current) {
            touch(cached);
            return &cached;
        }
        previous = std::move(cached.names);
        cachedNames_ -= previous->size();
        ages_.erase(cached.age);
        cache_.erase(found);
    }

    timespec readStart = coarseNow();
    std::optional<DirectoryNames> names = DirectoryNames::read(directoryFd, previous.get());
    ++reads_;
    if (!names) return nullptr;
    // The old snapshot goes as soon as the new one stands, unless a search holds it.
    previous.reset();
    // Naming a large directory leaves the heap holding the space its work needed; given back,
    // it does not stay resident beside the tables the listing builds next.
    if (names->size() >= largeDirectory) ::malloc_trim(0);
    cachedNames_ += names->size();
    ages_.push_front(key);
    cache_.emplace(key, Cached{std::make_shared<DirectoryNames>(std::move(*names)), status.st_ctim,
                               changedShortlyBefore(status.st_ctim, readStart), ages_.begin()});
    evictOld();
    // Eviction never takes the directory used last.
    return &cache_.at(key);
}

const DirectoryNames* DirectoryCache::names(int directoryFd, const struct stat& status, Use use) {
    Cached* cached = cachedNames(directoryFd, status, use);
    return cached != nullptr ? cached->names.get() : nullptr;
}

std::shared_ptr<const DirectoryNames> DirectoryCache::snapshot(int directoryFd,
                                                               const struct stat& status, Use use) {
    Cached* cached = cachedNames(directoryFd, status, use);
    return cached != nullptr ? cached->names : nullptr;
}

void DirectoryCache::evictOld() {
    while (cache_.size() > keptWhateverTheirSize &&
           (cache_.size() > maxDirectories || cachedNames_ > maxNames)) {
        auto oldest = cache_.find(ages_.back());
        cachedNames_ -= oldest->second.names->size();
        cache_.erase(oldest);
        ages_.pop_back();
    }
}

void DirectoryCache::noteChange(const struct stat& before, const struct stat& after,
                                const std::function<void(DirectoryNames&)>& change) {
    auto found = cache_.find(keyOf(before));
    if (found == cache_.end()) return;
    Cached& cached = found->second;
    if (!sameTime(cached.changed, before.st_ctim)) {
        forget(before);
        return;
    }
    // A search holds the names as they were: it keeps them, the cache takes a copy to change.
    if (cached.names.use_count() > 1)
        cached.names = std::make_shared<DirectoryNames>(*cached.names);
    cachedNames_ -= cached.names->size();
    change(*cached.names);
    cachedNames_ += cached.names->size();
    cached.changed = after.st_ctim;
    cached.recent = true;
}

void DirectoryCache::forget(const struct stat& directory) {
    auto found = cache_.find(keyOf(directory));
    if (found == cache_.end()) return;
    cachedNames_ -= found->second.names->size();
    ages_.erase(found->second.age);
    cache_.erase(found);
}

void DirectoryCache::clear() {
    cache_.clear();
    ages_.clear();
    cachedNames_ = 0;
}

} // namespace dos

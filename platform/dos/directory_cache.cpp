#include "dos/directory_cache.h"

#include "dos/change_time.h"

namespace dos {
namespace {

constexpr std::size_t maxDirectories = 1024;
constexpr std::size_t maxNames = 500000;
// The directories used last stay whatever their size: a move between two directories looks
// names up in both in turn, and evicting the larger of them at each turn would read it again
// for every entry moved.
constexpr std::size_t keptWhateverTheirSize = 4;

} // namespace

DirectoryCache& DirectoryCache::instance() {
    static DirectoryCache cache;
    return cache;
}

void DirectoryCache::touch(Cached& cached) {
    ages_.splice(ages_.begin(), ages_, cached.age);
}

const DirectoryNames* DirectoryCache::names(int directoryFd, const struct stat& status, Use use) {
    Key key = keyOf(status);
    std::optional<DirectoryNames> previous;
    if (auto found = cache_.find(key); found != cache_.end()) {
        Cached& cached = found->second;
        bool current =
            sameTime(cached.changed, status.st_ctim) && !(use == Use::Listing && cached.recent);
        if (current) {
            touch(cached);
            return &cached.names;
        }
        previous = std::move(cached.names);
        cachedNames_ -= previous->size();
        ages_.erase(cached.age);
        cache_.erase(found);
    }

    timespec readStart = coarseNow();
    std::optional<DirectoryNames> names =
        DirectoryNames::read(directoryFd, previous ? &*previous : nullptr);
    ++reads_;
    if (!names) return nullptr;
    cachedNames_ += names->size();
    ages_.push_front(key);
    auto [slot, added] =
        cache_.emplace(key, Cached{std::move(*names), status.st_ctim,
                                   changedShortlyBefore(status.st_ctim, readStart), ages_.begin()});
    evictOld();
    return &slot->second.names;
}

void DirectoryCache::evictOld() {
    while (cache_.size() > keptWhateverTheirSize &&
           (cache_.size() > maxDirectories || cachedNames_ > maxNames)) {
        auto oldest = cache_.find(ages_.back());
        cachedNames_ -= oldest->second.names.size();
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
    cachedNames_ -= cached.names.size();
    change(cached.names);
    cachedNames_ += cached.names.size();
    cached.changed = after.st_ctim;
    cached.recent = true;
}

void DirectoryCache::forget(const struct stat& directory) {
    auto found = cache_.find(keyOf(directory));
    if (found == cache_.end()) return;
    cachedNames_ -= found->second.names.size();
    ages_.erase(found->second.age);
    cache_.erase(found);
}

void DirectoryCache::clear() {
    cache_.clear();
    ages_.clear();
    cachedNames_ = 0;
}

} // namespace dos

#include "dos/directory_names.h"

#include "dos/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dos {
namespace {

// The plain name of an entry that shows an alias, when it has one.
std::optional<std::string> plainNameBehindAlias(const DirectoryNames::Entry& entry) {
    if (entry.dosName.find('~') == std::string::npos) return std::nullopt;
    std::optional<std::string> plain = dosname::plainShortName(entry.hostName);
    if (plain && *plain == entry.dosName) return std::nullopt;
    return plain;
}

std::string preferredName(std::string_view hostName) {
    std::optional<std::string> plain = dosname::plainShortName(hostName);
    return plain ? *plain : dosname::aliasName(hostName, 0);
}

std::optional<std::vector<std::string>> readHostNames(int directoryFd) {
    int own = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return std::nullopt;
    DIR* directory = ::fdopendir(own);
    if (directory == nullptr) {
        ::close(own);
        return std::nullopt;
    }
    ::rewinddir(directory);
    std::vector<std::string> hostNames;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            hostNames.emplace_back(name);
        }
    }
    int error = errno;
    ::closedir(directory);
    if (error != 0) return std::nullopt;
    return hostNames;
}

} // namespace

std::optional<DirectoryNames> DirectoryNames::read(int directoryFd,
                                                   const DirectoryNames* previous) {
    std::optional<std::vector<std::string>> hostNames = readHostNames(directoryFd);
    if (!hostNames) return std::nullopt;
    return DirectoryNames(std::move(*hostNames), previous);
}

DirectoryNames::DirectoryNames(std::vector<std::string> hostNames, const DirectoryNames* previous) {
    std::vector<std::string> ambiguous;
    std::vector<std::string> dosNames = dosname::assignShortNames(hostNames, &ambiguous);
    for (std::size_t i = 0; i < hostNames.size(); ++i)
        entries_.push_back(Entry{std::move(hostNames[i]), std::move(dosNames[i])});
    // Emptied by the moves: let them go before the indexes grow, which is when a large
    // directory's listing takes the most memory.
    std::vector<std::string>().swap(hostNames);
    std::vector<std::string>().swap(dosNames);
    if (previous != nullptr) {
        // Known entries keep their names; newcomers, in host-name order so the outcome does
        // not depend on the host's order, take what is left.
        std::vector<std::size_t> newcomers;
        std::unordered_set<std::string> kept;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (std::optional<std::size_t> known = previous->findHost(entries_[i].hostName)) {
                entries_[i].dosName = previous->at(*known).dosName;
                kept.insert(entries_[i].dosName);
            } else {
                newcomers.push_back(i);
            }
        }
        std::sort(newcomers.begin(), newcomers.end(), [&](std::size_t a, std::size_t b) {
            return entries_[a].hostName < entries_[b].hostName;
        });
        kept.insert(ambiguous.begin(), ambiguous.end());
        for (std::size_t i : newcomers) {
            Entry& entry = entries_[i];
            for (unsigned attempt = 0; kept.contains(entry.dosName); ++attempt)
                entry.dosName = dosname::aliasName(entry.hostName, attempt);
            kept.insert(entry.dosName);
        }
    }
    indexAll();
}

void DirectoryNames::index(std::size_t position) {
    const Entry& entry = entries_[position];
    byHostName_.emplace(entry.hostName, position);
    byDosName_.emplace(entry.dosName, position);
    if (std::optional<std::string> plain = plainNameBehindAlias(entry)) {
        aliasedByPlainName_[*plain].push_back(position);
    }
}

Lookup DirectoryNames::find(std::string_view oemComponent) const {
    if (auto named = byDosName_.find(oemComponent); named != byDosName_.end()) {
        return {Match::Found, named->second};
    }
    if (auto exact = byHostName_.find(dosname::oemToHost(oemComponent));
        exact != byHostName_.end()) {
        return {Match::Found, exact->second};
    }
    std::string upper = dosname::upperCaseOem(oemComponent);
    if (auto named = byDosName_.find(upper); named != byDosName_.end()) {
        return {Match::Found, named->second};
    }
    auto shared = aliasedByPlainName_.find(upper);
    if (shared == aliasedByPlainName_.end()) return {Match::Missing, 0};
    Match match = shared->second.size() == 1 ? Match::Found : Match::Ambiguous;
    return {match, shared->second.front()};
}

std::optional<std::size_t> DirectoryNames::findHost(std::string_view hostName) const {
    auto found = byHostName_.find(hostName);
    if (found == byHostName_.end()) return std::nullopt;
    return found->second;
}

bool DirectoryNames::taken(const std::string& dosName) const {
    return byDosName_.contains(dosName) || aliasedByPlainName_.contains(dosName);
}

std::string DirectoryNames::freeName(std::string_view hostName,
                                     const std::string& preferred) const {
    std::string name = preferred;
    for (unsigned attempt = 0; taken(name); ++attempt)
        name = dosname::aliasName(hostName, attempt);
    return name;
}

std::string DirectoryNames::nameForNewcomer(std::string_view hostName) const {
    return freeName(hostName, preferredName(hostName));
}

void DirectoryNames::add(std::string hostName) {
    if (byHostName_.contains(hostName)) return;
    std::string dosName = nameForNewcomer(hostName);
    entries_.push_back(Entry{std::move(hostName), std::move(dosName)});
    index(entries_.size() - 1);
}

void DirectoryNames::remove(std::string_view hostName) {
    auto found = byHostName_.find(hostName);
    if (found == byHostName_.end()) return;
    std::size_t position = found->second;
    Entry& entry = entries_[position];
    byHostName_.erase(found);
    byDosName_.erase(entry.dosName);
    if (std::optional<std::string> plain = plainNameBehindAlias(entry)) {
        std::vector<std::size_t>& sharing = aliasedByPlainName_[*plain];
        std::erase(sharing, position);
        if (sharing.empty()) aliasedByPlainName_.erase(*plain);
    }
    entry.removed = true;
    ++removedCount_;
    // Removed entries stay as gaps so positions hold; a directory emptied through the layer
    // (a tree deletion) is packed once the gaps outnumber the entries.
    if (removedCount_ > 64 && removedCount_ > entries_.size() / 2) pack();
}

void DirectoryNames::pack() {
    std::deque<Entry> live;
    for (Entry& kept : entries_) {
        if (!kept.removed) live.push_back(std::move(kept));
    }
    entries_ = std::move(live);
    removedCount_ = 0;
    indexAll();
}

void DirectoryNames::indexAll() {
    byHostName_.clear();
    byDosName_.clear();
    aliasedByPlainName_.clear();
    byHostName_.reserve(entries_.size());
    byDosName_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index(i);
}

} // namespace dos

/*
 * Gives each host name of a directory a DOS name and finds entries by either. A read puts the host
 * names in a pool, names them (keeping names a previous snapshot gave) and builds records sorted
 * by DOS name, with an index sorted by host name. Later changes only mark records removed or
 * append entries beside them, until settle() builds the records again. A position below the number
 * of records means a record, and one from there on an added entry; lookups try the records first.
 */
#include "dos/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <unordered_set>

namespace dos {

using dosname::ShortName;

// Host names one after the other, NUL-terminated, in chunks that never move: the pool grows
// without copying what it holds, and a name is found by its offset.
class DirectoryNames::NamePool {
  public:
    static constexpr std::size_t chunkSize = std::size_t{64} << 10;

    NamePool() = default;
    NamePool(const NamePool& other) : used_(other.used_) {
        for (std::size_t i = 0; i < other.chunks_.size(); ++i) {
            chunks_.push_back(std::make_unique<char[]>(chunkSize));
            std::memcpy(chunks_.back().get(), other.chunks_[i].get(), chunkSize);
        }
    }

    // A host name is at most NAME_MAX bytes, far less than a chunk.
    std::uint32_t append(std::string_view name) {
        // A name that does not fit whole starts a new chunk, and the rest of the old one stays
        // unused. No name is split, so at() can hand out a plain C string.
        if (chunks_.empty() || used_ + name.size() + 1 > chunkSize) {
            chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
            used_ = 0;
        }
        char* place = chunks_.back().get() + used_;
        std::memcpy(place, name.data(), name.size());
        place[name.size()] = '\0';
        // Chunk number and place are packed into one number: with 65536-byte chunks, a name at
        // byte 100 of the third chunk gets 2 * 65536 + 100 = 131172, and at() divides to get 2 and
        // 100 back.
        auto offset = static_cast<std::uint32_t>((chunks_.size() - 1) * chunkSize + used_);
        used_ += name.size() + 1;
        return offset;
    }
    const char* at(std::uint32_t offset) const {
        return chunks_[offset / chunkSize].get() + offset % chunkSize;
    }

  private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0; // of the last chunk
};

namespace {

// The plain name of an entry that shows an alias, when it has one.
std::optional<std::string> plainNameBehindAlias(std::string_view hostName, const ShortName& dos) {
    // A tilde alone does not make an alias: a host name may have one in its plain name too, and
    // then the plain name equals the name shown and nothing is hidden behind it.
    if (dos.view().find('~') == std::string_view::npos) return std::nullopt;
    std::optional<std::string> plain = dosname::plainShortName(hostName);
    if (plain && *plain == dos.view()) return std::nullopt;
    return plain;
}

std::string preferredName(std::string_view hostName) {
    std::optional<std::string> plain = dosname::plainShortName(hostName);
    return plain ? *plain : dosname::aliasName(hostName, 0);
}

// Calls take(name) for every entry of the directory but "." and ".."; false when it cannot be
// read.
template <typename Take> bool readHostNames(int directoryFd, Take take) {
    // closedir() closes the descriptor it was given, so the stream gets a duplicate and the
    // caller's stays open. A duplicate shares its read position with the original, which is why
    // the stream is rewound: after an earlier read it would stand at the end and show no entries.
    int own = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    DIR* directory = ::fdopendir(own);
    if (directory == nullptr) {
        ::close(own);
        return false;
    }
    ::rewinddir(directory);
    for (;;) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared before each call because take() may have left a value in it.
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) take(name);
    }
    // Saved before closedir(), which may change errno.
    int error = errno;
    ::closedir(directory);
    return error == 0;
}

} // namespace

// These members are defined here because NamePool is a complete type only in this file, and
// destroying the pool needs that.
DirectoryNames::DirectoryNames() : pool_(std::make_unique<NamePool>()) {}
DirectoryNames::DirectoryNames(DirectoryNames&&) noexcept = default;
DirectoryNames& DirectoryNames::operator=(DirectoryNames&&) noexcept = default;
DirectoryNames::~DirectoryNames() = default;

// The pool is copied chunk by chunk, so the offsets in the copied records stay right. The two
// indexes of added entries are filled from this object's own entries. Removed ones are skipped, as
// remove() took them out of the indexes, but they keep their places in added_, so the positions of
// the others do not shift.
DirectoryNames::DirectoryNames(const DirectoryNames& other)
    : pool_(std::make_unique<NamePool>(*other.pool_)), records_(other.records_),
      signposts_(other.signposts_), listedNames_(other.listedNames_), byHost_(other.byHost_),
      removed_(other.removed_), removedRecords_(other.removedRecords_), added_(other.added_),
      removedAdded_(other.removedAdded_), aliasedByPlainName_(other.aliasedByPlainName_) {
    for (std::size_t i = 0; i < added_.size(); ++i) {
        if (added_[i].removed) continue;
        addedByHost_.emplace(added_[i].hostName, i);
        addedByDos_.emplace(added_[i].dos.view(), i);
    }
}

std::optional<DirectoryNames> DirectoryNames::read(int directoryFd,
                                                   const DirectoryNames* previous) {
    DirectoryNames names;
    std::vector<std::uint32_t> hosts;
    bool read = readHostNames(directoryFd, [&](std::string_view hostName) {
        hosts.push_back(names.pool_->append(hostName));
    });
    // An error partway drops the names read so far; a partial list would make existing entries
    // look missing.
    if (!read) return std::nullopt;
    hosts.shrink_to_fit();
    names.buildRecords(hosts, names.nameEntries(hosts, previous));
    return names;
}

std::vector<ShortName> DirectoryNames::nameEntries(const std::vector<std::uint32_t>& hosts,
                                                   const DirectoryNames* previous) const {
    // The rule names the entries in place, as they were read.
    class EntryTable : public dosname::ShortNameTable {
      public:
        EntryTable(const NamePool& pool, const std::vector<std::uint32_t>& hosts)
            : pool_(pool), hosts_(hosts), dosNames_(hosts.size()) {}
        std::size_t size() const override { return hosts_.size(); }
        std::string_view hostName(std::size_t index) const override {
            return pool_.at(hosts_[index]);
        }
        ShortName& dosName(std::size_t index) override { return dosNames_[index]; }
        std::vector<ShortName> takeDosNames() { return std::move(dosNames_); }

      private:
        const NamePool& pool_;
        const std::vector<std::uint32_t>& hosts_;
        std::vector<ShortName> dosNames_;
    } table(*pool_, hosts);
    std::vector<std::string> ambiguous;
    dosname::assignShortNames(table, &ambiguous);
    std::vector<ShortName> dosNames = table.takeDosNames();
    // The names are first assigned as if the directory were new; only then do names from the
    // previous snapshot override them.
    if (previous != nullptr) keepPreviousNames(*previous, ambiguous, hosts, dosNames);
    return dosNames;
}

// Known entries keep their names; newcomers, in host-name order so the outcome does not
// depend on the host's order, take what is left. The entries are walked in host-name order
// beside the previous records in theirs, so that a read again of a large directory finds
// each known entry in a step.
void DirectoryNames::keepPreviousNames(const DirectoryNames& previous,
                                       const std::vector<std::string>& ambiguous,
                                       const std::vector<std::uint32_t>& hosts,
                                       std::vector<ShortName>& dosNames) const {
    auto hostName = [&](std::uint32_t entry) { return std::string_view(pool_->at(hosts[entry])); };
    std::vector<std::uint32_t> byName(hosts.size());
    std::iota(byName.begin(), byName.end(), 0);
    // This must be the strcmp order that buildRecords() gives byHost_, or the walk below would
    // step past entries it should match.
    std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::strcmp(pool_->at(hosts[a]), pool_->at(hosts[b])) < 0;
    });
    std::vector<std::uint32_t> newcomers;
    std::vector<ShortName> kept;
    std::size_t known = 0; // of previous.byHost_
    for (std::uint32_t entry : byName) {
        const char* name = pool_->at(hosts[entry]);
        // `known` only moves forward. With A, C and E known before and C and D read now, C skips A
        // and matches; D skips C, stops at E and is a newcomer.
        while (known < previous.byHost_.size() &&
               std::strcmp(previous.pool_->at(previous.records_[previous.byHost_[known]].host),
                           name) < 0) {
            ++known;
        }
        // Where the record does not match, this also looks among the entries added to the previous
        // snapshot since it was built, so those keep their names too.
        std::optional<ShortName> dos = previous.knownDosName(known, name);
        if (dos) {
            dosNames[entry] = *dos;
            kept.push_back(*dos);
        } else {
            newcomers.push_back(entry);
        }
    }
    byName = {};
    // Ambiguous names count as taken, so that no newcomer gets one.
    for (const std::string& name : ambiguous)
        kept.push_back(ShortName::of(name));
    std::sort(kept.begin(), kept.end());
    // The newcomers' names are kept aside in a set, so that a directory filled since its last
    // read (a camera's dump) names each newcomer in a step.
    std::unordered_set<std::string_view> given;
    auto isTaken = [&](const ShortName& dos) {
        return std::binary_search(kept.begin(), kept.end(), dos) || given.contains(dos.view());
    };
    for (std::uint32_t i : newcomers) {
        ShortName& dos = dosNames[i];
        // The name assigned at first is tried before any alias; the aliases then run from attempt
        // 0 until one is neither kept nor given to an earlier newcomer.
        for (unsigned attempt = 0; isTaken(dos); ++attempt)
            dos = ShortName::of(dosname::aliasName(hostName(i), attempt));
        // The set holds a view of the name inside dosNames, so the name goes in only once it is
        // final, and dosNames must not be resized during this loop.
        given.insert(dos.view());
    }
}

void DirectoryNames::buildRecords(const std::vector<std::uint32_t>& hosts,
                                  const std::vector<ShortName>& dosNames) {
    std::vector<std::uint32_t> order(hosts.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts entry numbers rather than entries, since hosts and dosNames are parallel and must stay
    // matched by index.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return dosNames[a] < dosNames[b]; });
    records_.clear();
    records_.reserve(hosts.size());
    // Cleared before formOf() fills it again below: its keys are pool offsets, which mean other
    // names once settle() has changed the pool.
    listedNames_.clear();
    signposts_.clear();
    signposts_.reserve(order.size() / signpostSpacing + 1);
    for (std::uint32_t entry : order) {
        // The size before the push is the number of the record to come. With a spacing of 16,
        // records 0, 16 and 32 would leave signposts; findDos() relies on this regular spacing.
        if (records_.size() % signpostSpacing == 0) signposts_.push_back(dosNames[entry]);
        records_.push_back(Record{hosts[entry], formOf(hosts[entry], dosNames[entry])});
    }
    order = {};
    byHost_.resize(records_.size());
    std::iota(byHost_.begin(), byHost_.end(), 0);
    // byHost_ holds record numbers, so it can be sorted only once the records have their final
    // order.
    std::sort(byHost_.begin(), byHost_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::strcmp(pool_->at(records_[a].host), pool_->at(records_[b].host)) < 0;
    });
    removed_.assign(records_.size(), false);
    removedRecords_ = 0;
    aliasedByPlainName_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // Records in plain form hide no plain name, so their names need not be worked out again
        // here.
        if (records_[i].form != PLAIN_FORM) indexAliasedPlainName(hostNameAt(i), dosNameAt(i));
    }
}

// Most entries show their plain name or the alias of their first few attempts: the record
// keeps which, and the rare others are listed by name.
std::uint8_t DirectoryNames::formOf(std::uint32_t host, const ShortName& dos) {
    std::string_view hostName = pool_->at(host);
    if (std::optional<std::string> plain = dosname::plainShortName(hostName);
        plain && *plain == dos.view()) {
        return PLAIN_FORM;
    }
    // The alias attempt is stored in the form itself, so only attempts whose form stays below
    // LISTED_FORM fit. dosNameAt() later repeats the same call, which must therefore give the same
    // name for the same host name and attempt.
    for (unsigned attempt = 0; ALIAS_FORM + attempt < LISTED_FORM; ++attempt) {
        if (dosname::aliasName(hostName, attempt) == dos.view())
            return static_cast<std::uint8_t>(ALIAS_FORM + attempt);
    }
    listedNames_.emplace(host, dos);
    return LISTED_FORM;
}

ShortName DirectoryNames::dosNameAt(std::size_t record) const {
    const Record& entry = records_[record];
    std::string_view hostName = pool_->at(entry.host);
    switch (entry.form) {
    case PLAIN_FORM:
        // The fallback to an empty string is not reached for a record built here: formOf() picks
        // this form only when a plain name exists and matches.
        return ShortName::of(dosname::plainShortName(hostName).value_or(std::string()));
    case LISTED_FORM:
        return listedNames_.at(entry.host);
    default:
        return ShortName::of(dosname::aliasName(hostName, entry.form - ALIAS_FORM));
    }
}

void DirectoryNames::indexAliasedPlainName(std::string_view hostName, const ShortName& dos) {
    if (std::optional<std::string> plain = plainNameBehindAlias(hostName, dos)) {
        // Lets find() reach an entry by the plain name it does not show. Several host names may
        // share one plain name, hence a list.
        aliasedByPlainName_[*plain].emplace_back(hostName);
    }
}

void DirectoryNames::forgetAliasedPlainName(std::string_view hostName, const ShortName& dos) {
    std::optional<std::string> plain = plainNameBehindAlias(hostName, dos);
    if (!plain) return;
    auto sharing = aliasedByPlainName_.find(*plain);
    if (sharing == aliasedByPlainName_.end()) return;
    std::erase(sharing->second, hostName);
    // An empty list must not stay: taken() counts the mere key as a name in use, and find() reads
    // the front of the list unchecked.
    if (sharing->second.empty()) aliasedByPlainName_.erase(sharing);
}

std::size_t DirectoryNames::size() const {
    // Counts living entries only. With 100 records, 3 of them removed, and 5 added entries, 1 of
    // them removed, the size is 101, while positions run to 104.
    return records_.size() - removedRecords_ + added_.size() - removedAdded_;
}

bool DirectoryNames::entryAt(std::size_t position, std::string_view& hostName,
                             ShortName& dosName) const {
    if (position < records_.size()) {
        // False means a gap at this position, not the end, and leaves both outputs as they were.
        if (removed_[position]) return false;
        hostName = hostNameAt(position);
        dosName = dosNameAt(position);
        return true;
    }
    const Added& entry = added_[position - records_.size()];
    if (entry.removed) return false;
    hostName = entry.hostName;
    dosName = entry.dos;
    return true;
}

std::string_view DirectoryNames::hostNameAt(std::size_t record) const {
    return pool_->at(records_[record].host);
}

// The record's host name against another, in one pass over the pooled name, which is not
// measured first.
int DirectoryNames::compareHostName(std::size_t record, std::string_view hostName) const {
    const char* name = pool_->at(records_[record].host);
    // hostName need not be NUL-terminated, so its length bounds the comparison. "abcd" against
    // "abc" is equal over three characters, and the "d" left over makes it the greater. A shorter
    // pooled name already differs at its NUL, so the next read stays inside it.
    int order = std::strncmp(name, hostName.data(), hostName.size());
    if (order != 0) return order;
    return name[hostName.size()] == '\0' ? 0 : 1;
}

std::optional<DirectoryNames::Position> DirectoryNames::findDos(const ShortName& dos) const {
    // The first record not before dos lies after the last signpost before it, and no further
    // than the next signpost; only the names between are worked out.
    auto signpost = std::lower_bound(signposts_.begin(), signposts_.end(), dos);
    // With a spacing of 16 and 40 records, signposts stand at 0, 16 and 32. A name between the
    // last two gives passed = 2, so records 17 to 31 are searched; one after the last gives 33 to
    // 39. A name not after the first signpost leaves nothing to search and starts at record 0.
    auto passed = static_cast<std::size_t>(signpost - signposts_.begin());
    std::size_t first = passed == 0 ? 0 : (passed - 1) * signpostSpacing + 1;
    std::size_t last = std::min(passed * signpostSpacing, records_.size());
    std::size_t count = last - first;
    while (count > 0) {
        std::size_t half = count / 2;
        if (dosNameAt(first + half) < dos) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    // A removed record keeps its place and name, so the scan goes on past it through records of
    // equal name. The same name may since have gone to an added entry, which is looked up next.
    for (std::size_t index = first; index < records_.size(); ++index) {
        if (!(dosNameAt(index) == dos)) break;
        if (!removed_[index]) return index;
    }
    if (auto added = addedByDos_.find(dos.view()); added != addedByDos_.end()) {
        return records_.size() + added->second;
    }
    return std::nullopt;
}

std::optional<DirectoryNames::Position> DirectoryNames::findHost(std::string_view hostName) const {
    auto found = std::lower_bound(byHost_.begin(), byHost_.end(), hostName,
                                  [&](std::uint32_t record, std::string_view wanted) {
                                      return compareHostName(record, wanted) < 0;
                                  });
    // A name removed and then added again still has its old record here; the removed mark sends
    // the search on to the added entries.
    if (found != byHost_.end() && compareHostName(*found, hostName) == 0 && !removed_[*found]) {
        return *found;
    }
    if (auto added = addedByHost_.find(hostName); added != addedByHost_.end()) {
        return records_.size() + added->second;
    }
    return std::nullopt;
}

Lookup DirectoryNames::lookupAt(Match match, Position position) const {
    if (position < records_.size()) {
        return {match, std::string(hostNameAt(position)), dosNameAt(position).text()};
    }
    const Added& entry = added_[position - records_.size()];
    return {match, entry.hostName, entry.dos.text()};
}

Lookup DirectoryNames::find(std::string_view oemComponent) const {
    // Longer components cannot be a DOS name and are tried only as a host name.
    if (oemComponent.size() <= sizeof(ShortName::bytes)) {
        if (auto named = findDos(ShortName::of(oemComponent)))
            return lookupAt(Match::Found, *named);
    }
    // The exact host name is tried before the upper-cased DOS name, so where "foo" is a host name
    // and another entry shows FOO, typing "foo" finds the first.
    if (auto exact = findHost(dosname::oemToHost(oemComponent))) {
        return lookupAt(Match::Found, *exact);
    }
    std::string upper = dosname::upperCaseOem(oemComponent);
    if (upper.size() <= sizeof(ShortName::bytes)) {
        if (auto named = findDos(ShortName::of(upper))) return lookupAt(Match::Found, *named);
    }
    auto shared = aliasedByPlainName_.find(upper);
    if (shared == aliasedByPlainName_.end()) return {Match::Missing, {}, {}};
    // Several entries behind one plain name make the match ambiguous; the result still carries the
    // names of the first.
    Match match = shared->second.size() == 1 ? Match::Found : Match::Ambiguous;
    std::optional<Position> first = findHost(shared->second.front());
    return first ? lookupAt(match, *first) : Lookup{Match::Missing, {}, {}};
}

std::optional<ShortName> DirectoryNames::knownDosName(std::size_t byHost,
                                                      const char* hostName) const {
    // The caller has already walked to this place in byHost_, so one comparison replaces a search.
    // A place past the end is allowed and leaves only the added entries.
    if (byHost < byHost_.size()) {
        std::uint32_t record = byHost_[byHost];
        if (!removed_[record] && std::strcmp(pool_->at(records_[record].host), hostName) == 0) {
            return dosNameAt(record);
        }
    }
    if (auto added = addedByHost_.find(hostName); added != addedByHost_.end()) {
        return added_[added->second].dos;
    }
    return std::nullopt;
}

std::optional<ShortName> DirectoryNames::dosNameOfHost(std::string_view hostName) const {
    std::optional<Position> position = findHost(hostName);
    if (!position) return std::nullopt;
    if (*position < records_.size()) return dosNameAt(*position);
    return added_[*position - records_.size()].dos;
}

bool DirectoryNames::taken(const ShortName& dos) const {
    // A plain name hidden behind an alias counts as taken too. Otherwise a newcomer could show it,
    // and a path that used to reach the aliased entry would silently reach the newcomer.
    return findDos(dos).has_value() || aliasedByPlainName_.contains(dos.text());
}

std::string DirectoryNames::freeName(std::string_view hostName,
                                     const std::string& preferred) const {
    std::string name = preferred;
    for (unsigned attempt = 0; taken(ShortName::of(name)); ++attempt)
        name = dosname::aliasName(hostName, attempt);
    return name;
}

std::string DirectoryNames::nameForNewcomer(std::string_view hostName) const {
    // Changes nothing, so a rename can ask which name an entry would get before moving it; add()
    // names its entry by the same call.
    return freeName(hostName, preferredName(hostName));
}

void DirectoryNames::add(std::string hostName) {
    // Adding a name already present does nothing, which keeps host names unique.
    if (findHost(hostName)) return;
    // Worked out before hostName is moved from; the indexes below likewise read the stored entry.
    ShortName dos = ShortName::of(nameForNewcomer(hostName));
    added_.push_back(Added{std::move(hostName), dos});
    const Added& entry = added_.back();
    addedByHost_.emplace(entry.hostName, added_.size() - 1);
    addedByDos_.emplace(entry.dos.view(), added_.size() - 1);
    indexAliasedPlainName(entry.hostName, entry.dos);
    // Comes last, because it may clear added_ and so end the life of `entry`.
    settle();
}

void DirectoryNames::remove(std::string_view hostName) {
    std::optional<Position> position = findHost(hostName);
    if (!position) return;
    if (*position < records_.size()) {
        // Needs the DOS name the entry showed, since that tells whether a plain name was hidden
        // and indexed.
        forgetAliasedPlainName(hostName, dosNameAt(*position));
        removed_[*position] = true;
        ++removedRecords_;
    } else {
        Added& entry = added_[*position - records_.size()];
        forgetAliasedPlainName(entry.hostName, entry.dos);
        // The index entries go, but the element stays in added_ with a mark; erasing it would
        // shift the positions the indexes hold for later entries.
        addedByDos_.erase(entry.dos.view());
        addedByHost_.erase(entry.hostName);
        entry.removed = true;
        ++removedAdded_;
    }
    settle();
}

// Entries removed stay as gaps and entries added wait beside the records, so that a change
// costs no more than its own entry; once either outnumbers an eighth of the records (a tree
// deletion empties a directory, a copy fills one), the records are built again.
void DirectoryNames::settle() {
    // A directory being filled (a copy into it) builds its records again each time it grew by
    // a quarter: few builds, and few entries kept aside.
    std::size_t limit = 64 + records_.size() / 4;
    // With 1000 records the limit is 64 + 250 = 314, so the 315th added entry starts a rebuild;
    // with none it is the 65th. Added entries since removed still count, so adding and removing
    // over and over cannot grow the list without bound.
    if (added_.size() <= limit && removedRecords_ <= limit) return;
    auto pool = std::make_unique<NamePool>();
    std::vector<std::uint32_t> hosts;
    std::vector<ShortName> dosNames;
    hosts.reserve(size());
    dosNames.reserve(size());
    // Only living entries are carried over, each with the DOS name it already shows, so a rebuild
    // renames nothing. The names of removed entries go with the old pool.
    forEach([&](std::string_view host, std::string_view dos) {
        hosts.push_back(pool->append(host));
        dosNames.push_back(ShortName::of(dos));
    });
    // The old pool and added_ are given up only after their names were copied, and before
    // buildRecords(), which reads `hosts` as offsets into the new pool. Positions and views of
    // names obtained earlier are invalid from here on.
    pool_ = std::move(pool);
    added_.clear();
    removedAdded_ = 0;
    addedByHost_.clear();
    addedByDos_.clear();
    buildRecords(hosts, dosNames);
}

} // namespace dos

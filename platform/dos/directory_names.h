// The DOS names of one host directory's entries, and the lookup of a DOS name in them.
//
// A snapshot holds each entry's raw host name and its DOS name, in the host's own order. The
// first read of a directory names its entries by the rule of dos_names.h. After that a name,
// once given, stays with its entry for as long as the entry exists: when the directory is
// read again, or changed through the layer, the entries already known keep their names and
// only a newcomer is fitted in, by its plain name or else its first free alias. So a DOS path
// kept by the trash never comes to name another file.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dos {

enum class Match { Found, Missing, Ambiguous };

struct Lookup {
    Match match;
    std::size_t index; // the entry found (for Ambiguous, the first that answers)
};

class DirectoryNames {
  public:
    struct Entry {
        std::string hostName;
        std::string dosName;
        bool removed = false;
    };

    // The names of the directory open as directoryFd, keeping those `previous` (an older
    // snapshot of it) gave; nullopt when it cannot be read.
    static std::optional<DirectoryNames> read(int directoryFd, const DirectoryNames* previous);
    explicit DirectoryNames(std::vector<std::string> hostNames,
                            const DirectoryNames* previous = nullptr);

    DirectoryNames(DirectoryNames&&) = default;
    DirectoryNames& operator=(DirectoryNames&&) = default;

    // Every live entry, in host order.
    template <typename Visit> void forEach(Visit visit) const {
        for (const Entry& entry : entries_) {
            if (!entry.removed) visit(entry);
        }
    }
    const Entry& at(std::size_t index) const { return entries_[index]; }
    std::size_t size() const { return entries_.size() - removedCount_; }

    // A DOS name component (OEM, any case). In order: a DOS name given byte for byte (every
    // name the program took from a listing), an exact host name ("zqwin.ini"), the upper-cased
    // form against the DOS names, and against the plain names of entries that show an alias
    // because their plain name is shared; when two entries answer that last, the name is
    // ambiguous.
    Lookup find(std::string_view oemComponent) const;
    // The entry with exactly this host name.
    std::optional<std::size_t> findHost(std::string_view hostName) const;

    // The DOS name an entry of this host name would get if it were added now.
    std::string nameForNewcomer(std::string_view hostName) const;
    void add(std::string hostName);
    void remove(std::string_view hostName);

  private:
    // The newcomer's plain name, or else its first alias, that no entry holds.
    std::string freeName(std::string_view hostName, const std::string& preferred) const;
    bool taken(const std::string& dosName) const;
    void index(std::size_t position);
    void pack(); // drops the gaps of removed entries and indexes the rest
    void indexAll();

    // A deque keeps every entry (and so the text the indexes view) in place as it grows.
    std::deque<Entry> entries_;
    std::size_t removedCount_ = 0;
    std::unordered_map<std::string_view, std::size_t> byHostName_;
    std::unordered_map<std::string_view, std::size_t> byDosName_;
    // Plain names of entries that show an alias because their plain name is shared.
    std::unordered_map<std::string, std::vector<std::size_t>> aliasedByPlainName_;
};

} // namespace dos

// The DOS names of one host directory's entries, and the lookup of a DOS name in them.
//
// A snapshot holds each entry's raw host name and its DOS name. The first read of a directory
// names its entries by the rule of dos_names.h. After that a name, once given, stays with its
// entry for as long as the entry exists: when the directory is read again, or changed through
// the layer, the entries already known keep their names and only a newcomer is fitted in, by
// its plain name or else its first free alias. So a DOS path kept by the trash never comes to
// name another file.
//
// A directory may hold millions of entries, so a read keeps them small: the host names one
// after the other in one pool, and one fixed record per entry of 5 bytes (where its host name
// lies, and how its DOS name follows from it: the plain name, or the alias of some attempt),
// the records sorted by DOS name, with an index of them by host name; some 10 bytes an entry
// besides its host name. A DOS name is worked out again from the host name when asked for,
// except at every `signpostSpacing`-th record, whose name is kept, so that a lookup works out
// only the few names between two signposts. The
// entries are listed in the order of their DOS names, then those added since the read in the order
// they came. Entries added or removed through the layer are kept beside the records until there are
// enough of them to build the records again.
#pragma once

#include "dos/dos_names.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

enum class Match { Found, Missing, Ambiguous };

struct Lookup {
    Match match;
    // The entry found (for Ambiguous, the first that answers).
    std::string hostName;
    std::string dosName;
};

class DirectoryNames {
  public:
    // The names of the directory open as directoryFd, keeping those `previous` (an older
    // snapshot of it) gave; nullopt when it cannot be read.
    static std::optional<DirectoryNames> read(int directoryFd, const DirectoryNames* previous);

    DirectoryNames(DirectoryNames&&) noexcept;
    DirectoryNames& operator=(DirectoryNames&&) noexcept;
    DirectoryNames(const DirectoryNames& other);
    ~DirectoryNames();

    // Every live entry: visit(hostName, dosName), both string_views valid during the call.
    template <typename Visit> void forEach(Visit visit) const {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (!removed_[i]) visit(hostNameAt(i), dosNameAt(i).view());
        }
        for (const Added& entry : added_) {
            if (!entry.removed) visit(std::string_view(entry.hostName), entry.dos.view());
        }
    }
    std::size_t size() const;
    // The entries by position, in the order forEach visits them: positions from 0 up to
    // positions(), where a removed entry leaves a gap (false).
    std::size_t positions() const { return records_.size() + added_.size(); }
    bool entryAt(std::size_t position, std::string_view& hostName,
                 dosname::ShortName& dosName) const;

    // A DOS name component (OEM, any case). In order: a DOS name given byte for byte (every
    // name the program took from a listing), an exact host name ("zqwin.ini"), the upper-cased
    // form against the DOS names, and against the plain names of entries that show an alias
    // because their plain name is shared; when two entries answer that last, the name is
    // ambiguous.
    Lookup find(std::string_view oemComponent) const;
    // The DOS name of the entry with exactly this host name.
    std::optional<dosname::ShortName> dosNameOfHost(std::string_view hostName) const;

    // The DOS name an entry of this host name would get if it were added now.
    std::string nameForNewcomer(std::string_view hostName) const;
    void add(std::string hostName);
    void remove(std::string_view hostName);

  private:
    class NamePool;
#pragma pack(push, 1)
    struct Record {
        std::uint32_t host; // offset of the NUL-terminated host name in the pool
        // How the DOS name follows from the host name: PLAIN_FORM, ALIAS_FORM + attempt, or
        // LISTED_FORM, kept in listedNames_.
        std::uint8_t form;
    };
#pragma pack(pop)
    static constexpr std::uint8_t PLAIN_FORM = 0;
    static constexpr std::uint8_t ALIAS_FORM = 1;
    static constexpr std::uint8_t LISTED_FORM = 255;
    struct Added {
        std::string hostName;
        dosname::ShortName dos;
        bool removed = false;
    };
    // An entry as a lookup finds it: a record's index, or one past the records an added one's.
    using Position = std::size_t;

    DirectoryNames();
    // The DOS names of the entries whose host names lie at `hosts` in the pool, as the naming
    // rule gives them, with the names of `previous` kept.
    std::vector<dosname::ShortName> nameEntries(const std::vector<std::uint32_t>& hosts,
                                                const DirectoryNames* previous) const;
    void keepPreviousNames(const DirectoryNames& previous,
                           const std::vector<std::string>& ambiguous,
                           const std::vector<std::uint32_t>& hosts,
                           std::vector<dosname::ShortName>& dosNames) const;
    // Makes the records of the entries, sorted by DOS name, and indexes them by host name and
    // by plain name.
    void buildRecords(const std::vector<std::uint32_t>& hosts,
                      const std::vector<dosname::ShortName>& dosNames);
    std::uint8_t formOf(std::uint32_t host, const dosname::ShortName& dos);
    void indexAliasedPlainName(std::string_view hostName, const dosname::ShortName& dos);
    void forgetAliasedPlainName(std::string_view hostName, const dosname::ShortName& dos);
    // Builds the records again from every live entry when the ones beside them grow many.
    void settle();

    std::string_view hostNameAt(std::size_t record) const;
    int compareHostName(std::size_t record, std::string_view hostName) const;
    // The DOS name of the live entry named hostName, looked for at byHost_[byHost] and among
    // the entries added since the read.
    std::optional<dosname::ShortName> knownDosName(std::size_t byHost, const char* hostName) const;
    dosname::ShortName dosNameAt(std::size_t record) const;
    std::optional<Position> findDos(const dosname::ShortName& dos) const;
    std::optional<Position> findHost(std::string_view hostName) const;
    Lookup lookupAt(Match match, Position position) const;
    bool taken(const dosname::ShortName& dos) const;
    std::string freeName(std::string_view hostName, const std::string& preferred) const;

    std::unique_ptr<NamePool> pool_;
    std::vector<Record> records_; // sorted by DOS name
    // The DOS names of records 0, signpostSpacing, 2 * signpostSpacing...
    static constexpr std::size_t signpostSpacing = 16;
    std::vector<dosname::ShortName> signposts_;
    // By host offset: the DOS names of the rare records no form gives (an alias of a very late
    // attempt).
    std::unordered_map<std::uint32_t, dosname::ShortName> listedNames_;
    std::vector<std::uint32_t> byHost_; // record indexes sorted by host name
    std::vector<bool> removed_;         // one per record
    std::size_t removedRecords_ = 0;
    std::deque<Added> added_;
    std::size_t removedAdded_ = 0;
    std::unordered_map<std::string_view, std::size_t> addedByHost_;
    std::unordered_map<std::string_view, std::size_t> addedByDos_;
    // Plain names of entries that show an alias because their plain name is shared, with
    // those entries' host names.
    std::unordered_map<std::string, std::vector<std::string>> aliasedByPlainName_;
};

} // namespace dos

#include "dos/dos_names.h"

#include "codepage/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <unordered_set>

namespace dosname {
namespace {

constexpr std::size_t MAX_BASE = 8;
constexpr std::size_t MAX_EXTENSION = 3;
constexpr int NO_UPPER = -1; // as codepage::oemUpper answers it

// Strict UTF-8: overlong forms, surrogates and code points past U+10FFFF are errors, so that
// two different byte strings never decode to one name.
class Utf8Decoder {
  public:
    explicit Utf8Decoder(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }

    // The next code point; false (having skipped one byte) when the bytes there are not UTF-8.
    bool next(char32_t& codePoint) {
        auto lead = static_cast<unsigned char>(text_[pos_++]);
        if (lead < 0x80) {
            codePoint = lead;
            return true;
        }
        std::size_t trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (trail == 0 || lead > 0xF4 || text_.size() - pos_ < trail) return false;
        char32_t value = lead & (0x3F >> trail);
        for (std::size_t i = 0; i < trail; ++i) {
            auto c = static_cast<unsigned char>(text_[pos_ + i]);
            if ((c & 0xC0) != 0x80) return false;
            value = value << 6 | (c & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (value < smallest[trail] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            return false;
        }
        pos_ += trail;
        codePoint = value;
        return true;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | codePoint >> 6));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        // Code page 437 lies wholly in the Basic Multilingual Plane.
        out.push_back(static_cast<char>(0xE0 | codePoint >> 12));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Blank and non-breaking blank (0xFF) look alike on screen, so neither may stand in a name.
bool isForbidden(unsigned char c) {
    static constexpr std::string_view forbidden = " \"*+,./:;<=>?[\\]|";
    return c < 0x20 || c == 0xFF || forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// What the naming rules ask of each OEM byte, worked out once: its upper-case byte (NO_UPPER
// where code page 437 lacks the capital), and whether it may stand in a DOS name. The case
// rule is the build's table, so a host name gets the same DOS name on every machine.
class OemCharacters {
  public:
    OemCharacters() {
        for (int b = 0; b < 256; ++b) {
            auto c = static_cast<unsigned char>(b);
            upper_[b] = codepage::oemUpper(c);
            nameChar_[b] = !isForbidden(c) && codepage::oemRoundTrips(c) && upper_[b] == b;
        }
    }
    int upper(unsigned char c) const { return upper_[c]; }
    bool isNameChar(unsigned char c) const { return nameChar_[c]; }

  private:
    std::array<int, 256> upper_{};
    std::array<bool, 256> nameChar_{};
};

const OemCharacters& oemCharacters() {
    static const OemCharacters table;
    return table;
}

// A character that may stand in the base or the extension of a DOS name.
bool isNameChar(unsigned char c) {
    return oemCharacters().isNameChar(c);
}

unsigned char upperOrSelf(unsigned char c) {
    int upper = oemCharacters().upper(c);
    return upper == NO_UPPER ? c : static_cast<unsigned char>(upper);
}

bool allNameChars(std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return isNameChar(static_cast<unsigned char>(c)); });
}

// The name's plain DOS form and whether the host name is already exactly that form.
struct PlainForm {
    std::string name;
    bool exact;
};

// One pass that gives up at the first character that rules a plain name out, since most
// names that need an alias are long.
std::optional<PlainForm> plainForm(std::string_view hostName) {
    const OemCharacters& characters = oemCharacters();
    PlainForm form{{}, true};
    Utf8Decoder decoder(hostName);
    char32_t codePoint = 0;
    while (!decoder.atEnd()) {
        if (form.name.size() == MAX_BASE + 1 + MAX_EXTENSION || !decoder.next(codePoint)) {
            return std::nullopt;
        }
        // ASCII is the same in the OEM code page: most names need no table.
        int byte =
            codePoint < 0x80 ? static_cast<int>(codePoint) : codepage::unicodeToOem(codePoint);
        int upper = byte < 0 ? NO_UPPER : characters.upper(static_cast<unsigned char>(byte));
        if (upper == NO_UPPER ||
            (upper != '.' && !characters.isNameChar(static_cast<unsigned char>(upper)))) {
            return std::nullopt;
        }
        form.exact = form.exact && upper == byte;
        form.name.push_back(static_cast<char>(upper));
    }
    if (!isValidShortName(form.name) || isDeviceName(form.name)) return std::nullopt;
    return form;
}

// Up to `limit` valid name characters of a piece of a host name, upper-cased; characters
// that cannot stand in a DOS name and bytes that are not UTF-8 are left out.
std::string nameCharsOf(std::string_view hostPiece, std::size_t limit) {
    std::string out;
    Utf8Decoder decoder(hostPiece);
    char32_t codePoint = 0;
    while (out.size() < limit && !decoder.atEnd()) {
        if (!decoder.next(codePoint)) continue;
        int byte = codepage::unicodeToOem(codePoint);
        if (byte < 0) continue;
        unsigned char upper = upperOrSelf(static_cast<unsigned char>(byte));
        if (isNameChar(upper)) out.push_back(static_cast<char>(upper));
    }
    return out;
}

// FNV-1a over every byte, then a final mix so that each attempt gives an unrelated value.
std::uint64_t aliasHash(std::string_view hostName, unsigned attempt) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : hostName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    hash ^= static_cast<std::uint64_t>(attempt) * 0x9e3779b97f4a7c15ULL;
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ULL;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebULL;
    hash ^= hash >> 31;
    return hash;
}

constexpr std::size_t ALIAS_PREFIX = 2;
constexpr std::size_t ALIAS_HASH_DIGITS = 5; // 25 bits

std::string base32Digits(std::uint64_t value, std::size_t count) {
    static constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::string out(count, '0');
    for (std::size_t i = count; i-- > 0; value >>= 5) {
        out[i] = digits[value & 31];
    }
    return out;
}

// The state of one run of the directory rule of assignShortNames over a table. The names
// given out are found again by binary searches over index lists sorted by those names: the
// owners of plain names, and the entries that kept their first alias.
class NameAssignment {
  public:
    explicit NameAssignment(ShortNameTable& table) : table_(table) {}

    // Rules 1 and 2: the host names grouped by plain name. Answers the entries left to alias.
    std::vector<std::uint32_t> assignPlainNames() {
        std::vector<std::uint32_t> plain;
        std::vector<bool> exact(table_.size());
        std::vector<std::uint32_t> needAlias;
        for (std::size_t i = 0; i < table_.size(); ++i) {
            if (auto form = plainForm(table_.hostName(i))) {
                table_.dosName(i) = ShortName::of(form->name);
                exact[i] = form->exact;
                plain.push_back(static_cast<std::uint32_t>(i));
            } else {
                needAlias.push_back(static_cast<std::uint32_t>(i));
            }
        }
        std::sort(plain.begin(), plain.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return dos(a) < dos(b); });
        for (auto first = plain.begin(); first != plain.end();) {
            const ShortName name = dos(*first);
            auto last = std::find_if(first, plain.end(),
                                     [&](std::uint32_t entry) { return !(dos(entry) == name); });
            auto owner =
                last - first == 1 ? first : std::find_if(first, last, [&](std::uint32_t entry) {
                    return static_cast<bool>(exact[entry]);
                });
            if (owner != last) {
                plainOwners_.push_back(*owner);
            } else {
                ambiguous_.push_back(name.text());
            }
            for (auto entry = first; entry != last; ++entry) {
                if (entry != owner) needAlias.push_back(*entry);
            }
            first = last;
        }
        return needAlias;
    }

    // Rule 3: attempt 0 goes to the smallest host name that wants it and the losers take,
    // in turn, their first alias still free.
    void assignAliases(std::vector<std::uint32_t> needAlias) {
        for (std::uint32_t i : needAlias)
            table_.dosName(i) = ShortName::of(aliasName(table_.hostName(i), 0));
        std::sort(needAlias.begin(), needAlias.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (!(dos(a) == dos(b))) return dos(a) < dos(b);
            return table_.hostName(a) < table_.hostName(b);
        });
        std::vector<std::uint32_t> losers;
        for (std::size_t k = 0; k < needAlias.size(); ++k) {
            const ShortName& alias = dos(needAlias[k]);
            bool firstWanting = k == 0 || !(dos(needAlias[k - 1]) == alias);
            if (firstWanting && !isPlainTaken(alias)) {
                aliasOwners_.push_back(needAlias[k]);
            } else {
                losers.push_back(needAlias[k]);
            }
        }
        for (std::uint32_t i : losers) {
            unsigned attempt = 1;
            do {
                table_.dosName(i) = ShortName::of(aliasName(table_.hostName(i), attempt++));
            } while (isTaken(dos(i)));
            laterAliases_.insert(dos(i).text());
        }
    }

    std::vector<std::string> takeAmbiguous() { return std::move(ambiguous_); }

  private:
    const ShortName& dos(std::uint32_t index) const { return table_.dosName(index); }

    bool holds(const std::vector<std::uint32_t>& owners, const ShortName& name) const {
        auto found = std::lower_bound(
            owners.begin(), owners.end(), name,
            [&](std::uint32_t entry, const ShortName& wanted) { return dos(entry) < wanted; });
        return found != owners.end() && dos(*found) == name;
    }
    // A plain name given out, or one that names nothing because its owner is ambiguous.
    bool isPlainTaken(const ShortName& name) const {
        return holds(plainOwners_, name) ||
               std::find(ambiguous_.begin(), ambiguous_.end(), name.view()) != ambiguous_.end();
    }
    bool isTaken(const ShortName& name) const {
        return isPlainTaken(name) || holds(aliasOwners_, name) ||
               laterAliases_.contains(name.text());
    }

    ShortNameTable& table_;
    std::vector<std::uint32_t> plainOwners_; // sorted by their names
    std::vector<std::uint32_t> aliasOwners_; // sorted by their names: aliases given at attempt 0
    std::vector<std::string> ambiguous_;     // sorted
    std::unordered_set<std::string> laterAliases_; // the few given after a collision
};

// A table over the host names of a vector, for the rule's vector form.
class VectorTable : public ShortNameTable {
  public:
    explicit VectorTable(const std::vector<std::string>& hostNames)
        : hostNames_(hostNames), dosNames_(hostNames.size()) {}
    std::size_t size() const override { return hostNames_.size(); }
    std::string_view hostName(std::size_t index) const override { return hostNames_[index]; }
    ShortName& dosName(std::size_t index) override { return dosNames_[index]; }

  private:
    const std::vector<std::string>& hostNames_;
    std::vector<ShortName> dosNames_;
};

// ---- Pattern matching ----

constexpr std::size_t RECORD_SIZE = MAX_BASE + MAX_EXTENSION;
using NameRecord = std::array<char, RECORD_SIZE>;
static_assert(std::is_same_v<NameRecord, std::array<char, 11>>, "NamePattern holds a record");

// Copies one part of a name or pattern into its field, upper-cased; '*' fills the rest with
// '?'. Returns false for a character no name or pattern may hold.
bool fillField(std::string_view part, char* field, std::size_t width, bool isPattern) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
        auto c = static_cast<unsigned char>(part[i]);
        if (isPattern && c == '*') {
            std::fill(field + i, field + width, '?');
            return true;
        }
        if (isPattern && c == '?') {
            field[i] = '?';
            continue;
        }
        if (isForbidden(c)) return false;
        field[i] = static_cast<char>(upperOrSelf(c));
    }
    return true;
}

std::optional<NameRecord> layOut(std::string_view text, bool isPattern) {
    NameRecord record;
    record.fill(' ');
    if (text == "." || text == "..") {
        std::copy(text.begin(), text.end(), record.begin());
        return record;
    }
    std::size_t dot = text.find('.');
    std::string_view base = text.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    if (extension.find('.') != std::string_view::npos) return std::nullopt;
    if (!fillField(base, record.data(), MAX_BASE, isPattern) ||
        !fillField(extension, record.data() + MAX_BASE, MAX_EXTENSION, isPattern)) {
        return std::nullopt;
    }
    return record;
}

} // namespace

bool isValidShortName(std::string_view oem) {
    std::size_t dot = oem.find('.');
    std::string_view base = oem.substr(0, dot);
    if (base.empty() || base.size() > MAX_BASE || !allNameChars(base)) return false;
    if (dot == std::string_view::npos) return true;
    std::string_view extension = oem.substr(dot + 1);
    return !extension.empty() && extension.size() <= MAX_EXTENSION && allNameChars(extension);
}

bool isDeviceName(std::string_view oem) {
    std::string_view plainBase = oem.substr(0, oem.find('.'));
    if (plainBase.size() != 3 && plainBase.size() != 4) return false; // the common case
    std::string base = upperCaseOem(plainBase);
    if (base == "CON" || base == "NUL" || base == "AUX" || base == "PRN") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string upperCaseOem(std::string_view oem) {
    std::string out(oem);
    for (char& c : out) {
        c = static_cast<char>(upperOrSelf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string oemToHost(std::string_view oem) {
    std::string host;
    host.reserve(oem.size());
    for (char c : oem) {
        appendUtf8(host, codepage::oemToUnicode(static_cast<unsigned char>(c)));
    }
    return host;
}

std::optional<std::string> plainShortName(std::string_view hostName) {
    std::optional<PlainForm> form = plainForm(hostName);
    if (!form) return std::nullopt;
    return std::move(form->name);
}

std::string aliasName(std::string_view hostName, unsigned attempt) {
    // Leading dots (".profile") belong to the base, not to an extension.
    std::size_t start = std::min(hostName.find_first_not_of('.'), hostName.size());
    std::size_t dot = hostName.rfind('.');
    bool hasExtension = dot != std::string_view::npos && dot > start;
    std::string_view base = hostName.substr(start, hasExtension ? dot - start : hostName.npos);
    std::string alias = nameCharsOf(base, ALIAS_PREFIX);
    alias += '~';
    alias += base32Digits(aliasHash(hostName, attempt), ALIAS_HASH_DIGITS);
    std::string extension =
        hasExtension ? nameCharsOf(hostName.substr(dot + 1), MAX_EXTENSION) : "";
    if (!extension.empty()) alias += '.' + extension;
    return alias;
}

ShortName ShortName::of(std::string_view name) {
    ShortName record;
    std::copy_n(name.begin(), std::min(name.size(), record.bytes.size()), record.bytes.begin());
    return record;
}

std::string_view ShortName::view() const {
    auto end = std::find(bytes.begin(), bytes.end(), '\0');
    return {bytes.data(), static_cast<std::size_t>(end - bytes.begin())};
}

bool ShortName::operator<(const ShortName& other) const {
    return std::memcmp(bytes.data(), other.bytes.data(), bytes.size()) < 0;
}

void assignShortNames(ShortNameTable& table, std::vector<std::string>* ambiguousNames) {
    NameAssignment assignment(table);
    assignment.assignAliases(assignment.assignPlainNames());
    if (ambiguousNames) *ambiguousNames = assignment.takeAmbiguous();
}

std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          std::vector<std::string>* ambiguousNames) {
    VectorTable table(hostNames);
    assignShortNames(table, ambiguousNames);
    std::vector<std::string> dosNames;
    dosNames.reserve(hostNames.size());
    for (std::size_t i = 0; i < hostNames.size(); ++i)
        dosNames.push_back(table.dosName(i).text());
    return dosNames;
}

bool matchesPattern(std::string_view pattern, std::string_view dosName) {
    return NamePattern(pattern).matches(dosName);
}

NamePattern::NamePattern(std::string_view pattern) : record_(layOut(pattern, true)) {}

bool NamePattern::matches(std::string_view dosName) const {
    if (!record_ || dosName.empty()) return false;
    std::optional<NameRecord> name = layOut(dosName, false);
    if (!name) return false;
    for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
        if ((*record_)[i] != '?' && (*record_)[i] != (*name)[i]) return false;
    }
    return true;
}

} // namespace dosname

// DOS names for host names: the pure rules, with no disk access.
//
// Host names are raw bytes (normally UTF-8); DOS names are OEM (code page 437) bytes, at most
// 8.3, upper case. A DOS name holds only characters that survive OemToAnsi and back, because
// the program turns names into ANSI and back into paths.
//
// Upper case follows Unicode for the characters code page 437 has: e acute becomes E acute;
// a letter whose capital 437 lacks (a circumflex, y diaeresis) has no upper-case form, so a
// name holding it needs an alias.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosname {

// A valid 8.3 name as DOS accepts it: 1-8 base characters, optionally '.' and 1-3 extension
// characters, all upper case, none of blank " * + , / : ; < = > ? [ \ ] | or a control
// character, and only characters that round-trip through ANSI. "." and ".." are not names.
bool isValidShortName(std::string_view oem);

// CON, NUL, AUX, PRN, COM1-COM9 or LPT1-LPT9, with or without an extension, in any case.
bool isDeviceName(std::string_view oem);

// The OEM bytes with every letter that has an upper-case form in code page 437 upper-cased.
std::string upperCaseOem(std::string_view oem);

// The host (UTF-8) form of an OEM name, for creating host entries from DOS names.
std::string oemToHost(std::string_view oem);

// The DOS name a host name shows as without an alias: its upper-cased OEM form when that is
// a valid short name and not a device name. nullopt for a name too long, with a forbidden
// character or a leading dot, not valid UTF-8, with a character 437 lacks, does not
// round-trip or cannot upper-case, or a device name.
std::optional<std::string> plainShortName(std::string_view hostName);

// An alias of the form PP~HHHHH.EXT: up to two valid characters of the host base name, '~',
// five base-32 digits of a hash of every byte of the host name, and up to three valid
// characters of the host extension. It depends on the host name alone, never on its
// neighbours. attempt > 0 gives further alternatives for the rare collision. Every alias is
// a valid short name, holds '~' and is never a device name.
std::string aliasName(std::string_view hostName, unsigned attempt = 0);

// A DOS name in a fixed record: at most 12 characters, padded with NUL bytes, so that a
// directory's names take no storage of their own. Records compare as their names do, byte by
// byte.
struct ShortName {
    std::array<char, 12> bytes{};

    static ShortName of(std::string_view name);
    std::string_view view() const;
    std::string text() const { return std::string(view()); }
    bool empty() const { return bytes[0] == '\0'; }
    bool operator==(const ShortName&) const = default;
    bool operator<(const ShortName& other) const;
};

// The entries of one directory as the naming rule below sees them: host names in, DOS names
// out, in records the caller keeps.
class ShortNameTable {
  public:
    virtual ~ShortNameTable() = default;
    virtual std::size_t size() const = 0;
    virtual std::string_view hostName(std::size_t index) const = 0;
    virtual ShortName& dosName(std::size_t index) = 0;
};

// The DOS names of one directory's entries, index for index. hostNames are the distinct
// names of the entries, without "." and "..". The rule:
//
// 1. A host name whose plain name no other host name shares shows as that plain name.
// 2. When several host names share one plain name, the one that needs no upper-casing (its
//    OEM form is that name byte for byte) keeps it and the others get aliases. When none of
//    them is that exact, all get aliases and the plain name names nothing: it is reported
//    in ambiguousNames (sorted), so that a lookup of it can fail as ambiguous.
// 3. Every other host name takes aliasName(name, 0), unless that is a plain name in use or
//    an ambiguous name, or another host name that sorts before it by bytes wants the same
//    alias. Those that lose, in order of the alias they wanted and then of host name, take
//    the first attempt 1, 2, ... whose alias is still free.
//
// So the names are unique within the directory, the result does not depend on the order of
// hostNames, and an alias changes only when a neighbour's name collides with it: a newcomer
// whose plain name is that alias, or whose attempt-0 alias equals it and which sorts first.
std::vector<std::string> assignShortNames(const std::vector<std::string>& hostNames,
                                          std::vector<std::string>* ambiguousNames = nullptr);
// The same rule over the caller's records, with a few bytes an entry besides: a directory of
// a million entries is named without holding its names twice.
void assignShortNames(ShortNameTable& table, std::vector<std::string>* ambiguousNames = nullptr);

// DOS find-first matching of an 8.3 pattern against a DOS name, without regard to case.
// Both are laid out as an 11-character record: 8 for the base and 3 for the extension,
// split at the first '.', padded with blanks, the excess of either part dropped ("." and
// ".." are all base, in the pattern as in the name). In the pattern, '*' fills the rest of its part
// with '?' and whatever follows it in that part is ignored; '?' matches any character or the
// padding; every other character matches itself. So "*.*" matches every name, "." and ".."
// included; "*" and
// "*." match only names without extension ("." and ".." too); "?????.?" matches a base of at
// most 5 characters with an extension of at most 1. A pattern with a character no DOS name
// may hold (other than '*', '?' and one '.') or a second '.' matches nothing.
bool matchesPattern(std::string_view pattern, std::string_view dosName);

// A pattern laid out once, for matching every name of a directory by matchesPattern's rule.
class NamePattern {
  public:
    explicit NamePattern(std::string_view pattern);
    bool matches(std::string_view dosName) const;

  private:
    std::optional<std::array<char, 11>> record_; // nullopt: a pattern that matches nothing
};

} // namespace dosname

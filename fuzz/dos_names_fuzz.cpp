// Feeds random byte names to the DOS name mapping and checks what every directory relies on:
// the names are valid, unique, not device names, and independent of the order of the entries.
//
// Input: host names separated by '/', the one byte a host name cannot hold.
#include "dos/dos_names.h"
#include "dos/dos_path.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Aborts rather than asserts, so that a broken rule stops the run in NDEBUG builds too.
void check(bool condition) {
    if (!condition) std::abort();
}

// The set drops duplicates, since the uniqueness check below needs distinct hosts, and returns the
// names sorted.
std::vector<std::string> hostNamesOf(std::string_view data) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start <= data.size()) {
        // After the last '/' find gives npos, which min cuts to the size: "a/b" yields the ends 1
        // and 3, then start is 4 and the loop stops.
        std::size_t end = std::min(data.find('/', start), data.size());
        std::string name(data.substr(start, end - start));
        if (!name.empty() && name != "." && name != ".." && name.find('\0') == name.npos) {
            names.insert(name);
        }
        start = end + 1;
    }
    return {names.begin(), names.end()};
}

void checkName(const std::string& host) {
    if (auto plain = dosname::plainShortName(host)) {
        check(dosname::isValidShortName(*plain) && !dosname::isDeviceName(*plain));
        check(dosname::matchesPattern(*plain, *plain) && dosname::matchesPattern("*.*", *plain));
        check(dosname::upperCaseOem(*plain) == *plain);
        // Round trip: the plain name, spelled back as a host name, must map to itself; an empty
        // result fails too.
        check(dosname::plainShortName(dosname::oemToHost(*plain)) == plain);
    }
    // The alias is checked for every host name, even one that has a plain short name.
    std::string alias = dosname::aliasName(host);
    check(dosname::isValidShortName(alias) && !dosname::isDeviceName(alias));
    check(alias.find('~') != alias.npos);
}

void checkDirectory(std::vector<std::string> hosts) {
    std::vector<std::string> ambiguous;
    std::vector<std::string> names = dosname::assignShortNames(hosts, &ambiguous);
    check(names.size() == hosts.size());
    std::set<std::string> unique(names.begin(), names.end());
    check(unique.size() == names.size());
    // A name reported as ambiguous must not be assigned to any entry.
    for (const std::string& name : ambiguous)
        check(!unique.contains(name));
    for (const std::string& name : names) {
        check(dosname::isValidShortName(name) && !dosname::isDeviceName(name));
    }
    // Reversing the result again puts each name back at its host's index, so the comparison is
    // entry by entry.
    std::reverse(hosts.begin(), hosts.end());
    std::vector<std::string> reversed = dosname::assignShortNames(hosts);
    std::reverse(reversed.begin(), reversed.end());
    check(reversed == names);
}

// Takes the raw input, separators and NUL bytes included; a path the parser refuses ends the
// check.
void checkPath(std::string_view data) {
    std::string path = "C:\\" + std::string(data);
    auto parsed = dosname::parseDosPath(path);
    if (!parsed) return;
    check(path.size() <= dosname::MAX_DOS_PATH);
    // Formatting must be stable: the canonical path parses again and formats to the same text.
    std::string canonical = dosname::formatDosPath(*parsed);
    auto again = dosname::parseDosPath(canonical);
    check(again && dosname::formatDosPath(*again) == canonical);
    for (const std::string& component : parsed->components) {
        check(!component.empty() && component != "." && component != "..");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> hosts = hostNamesOf(text);
    for (const std::string& host : hosts)
        checkName(host);
    checkDirectory(hosts);
    checkPath(text);
    // The result is dropped: with two arbitrary names, only a crash or hang in the matcher would
    // show.
    if (hosts.size() >= 2) dosname::matchesPattern(hosts[0], hosts[1]);
    return 0;
}

#include "dos/dos_path.h"

namespace dosname {
namespace {

bool isWildcard(char c) {
    return c == '*' || c == '?';
}

// Characters that can never stand in a component: the host's separator, the drive colon,
// the bracket the host may hold but DOS names never do, and control characters.
bool isBadComponentChar(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == ':' || c == ']';
}

int driveNumber(char letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    return -1;
}

} // namespace

std::optional<DosPath> parseDosPath(std::string_view path) {
    if (path.size() < 2 || path.size() > MAX_DOS_PATH || path[1] != ':') return std::nullopt;
    DosPath result;
    result.drive = driveNumber(path[0]);
    if (result.drive < 0) return std::nullopt;
    std::string_view rest = path.substr(2);
    if (rest.empty()) {
        result.bareDrive = true;
        return result;
    }
    if (rest.front() != '\\') return std::nullopt;

    // One pass over the characters: every path call of the layer parses its path.
    std::string_view parts = rest.substr(1);
    while (parts.ends_with('\\'))
        parts.remove_suffix(1);
    result.components.reserve(8);
    std::size_t start = 0;
    bool wildcard = false;
    for (std::size_t i = 0; i <= parts.size(); ++i) {
        if (i < parts.size() && parts[i] != '\\') {
            if (isBadComponentChar(parts[i])) return std::nullopt;
            wildcard = wildcard || isWildcard(parts[i]);
            continue;
        }
        bool last = i == parts.size();
        if (wildcard && !last) return std::nullopt;
        std::string_view part = parts.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!result.components.empty()) result.components.pop_back();
            continue;
        }
        result.components.emplace_back(part);
        result.wildcard = wildcard;
    }
    return result;
}

std::string formatDosPath(const DosPath& path) {
    std::string text{static_cast<char>('A' + path.drive), ':'};
    if (path.bareDrive) return text;
    if (path.components.empty()) return text + '\\';
    for (const std::string& component : path.components)
        text += '\\' + component;
    return text;
}

} // namespace dosname

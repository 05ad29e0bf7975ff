#include "dos/dos_path.h"

#include <algorithm>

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

std::vector<std::string_view> splitAtBackslashes(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\\', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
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

    std::vector<std::string_view> parts = splitAtBackslashes(rest.substr(1));
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (std::any_of(part.begin(), part.end(), isBadComponentChar)) return std::nullopt;
        bool last = i + 1 == parts.size();
        if (!last && std::any_of(part.begin(), part.end(), isWildcard)) return std::nullopt;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!result.components.empty()) result.components.pop_back();
            continue;
        }
        result.components.emplace_back(part);
        result.wildcard = last && std::any_of(part.begin(), part.end(), isWildcard);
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

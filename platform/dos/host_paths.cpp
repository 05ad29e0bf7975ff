#include "dos/host_paths.h"

#include "dos/dos_path.h"
#include "dos/drive_table.h"
#include "dos/path_walk.h"

#include <platform/dos.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace dos {
namespace {

std::optional<std::string> canonical(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

// The part of hostPath below root, or nullopt when root does not hold it.
std::optional<std::string_view> below(std::string_view hostPath, std::string_view root) {
    if (root == "/") return hostPath.substr(1);
    if (!hostPath.starts_with(root)) return std::nullopt;
    std::string_view rest = hostPath.substr(root.size());
    if (rest.empty()) return rest;
    if (rest.front() != '/') return std::nullopt;
    return rest.substr(1);
}

std::vector<std::string> splitHostPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Looks each host component up in its directory for its DOS name.
std::optional<std::vector<std::string>> dosNamesBelowRoot(int drive,
                                                          const std::vector<std::string>& parts) {
    Walk walk;
    walk.path.drive = drive;
    if (!enterRoot(walk)) return std::nullopt;
    std::vector<std::string> components;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const DirectoryNames* names = namesOf(walk, DirectoryCache::Use::Lookup);
        if (names == nullptr) return std::nullopt;
        std::optional<dosname::ShortName> dosName = names->dosNameOfHost(parts[i]);
        if (!dosName) return std::nullopt;
        components.push_back(dosName->text());
        if (i + 1 < parts.size() && !enterHostDirectory(walk, parts[i])) return std::nullopt;
    }
    return components;
}

BOOL copyOut(const std::string& text, LPSTR buffer, UINT size) {
    if (buffer == nullptr || text.size() + 1 > size) return FALSE;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return TRUE;
}

} // namespace

std::optional<DosLocation> locateHostPath(std::string_view hostPath) {
    int bestDrive = -1;
    std::size_t bestLength = 0;
    std::string_view bestRest;
    std::vector<std::string> roots(driveCount);
    for (int drive = 0; drive < driveCount; ++drive) {
        const Drive* mapped = DriveTable::instance().find(drive);
        if (mapped == nullptr) continue;
        std::optional<std::string> root = canonical(mapped->hostRoot);
        if (!root) continue;
        roots[drive] = std::move(*root);
        std::optional<std::string_view> rest = below(hostPath, roots[drive]);
        if (rest && (bestDrive < 0 || roots[drive].size() > bestLength)) {
            bestDrive = drive;
            bestLength = roots[drive].size();
            bestRest = *rest;
        }
    }
    if (bestDrive < 0) return std::nullopt;
    std::optional<std::vector<std::string>> components =
        dosNamesBelowRoot(bestDrive, splitHostPath(bestRest));
    if (!components) return std::nullopt;
    DosLocation location{bestDrive, std::move(*components)};
    dosname::DosPath path{location.drive, location.components, false, false};
    if (dosname::formatDosPath(path).size() > dosname::MAX_DOS_PATH) return std::nullopt;
    return location;
}

} // namespace dos

BOOL DosPathToHostPath(LPCSTR dosPath, LPSTR hostPath, UINT size) {
    if (dosPath == nullptr) return FALSE;
    dos::Walk walk = dos::walkPath(dosPath);
    if (walk.error != 0 || walk.match == dos::Match::Ambiguous) return FALSE;
    if (walk.directoryIsPseudo && !walk.isRoot()) return FALSE;
    return dos::copyOut(walk.hostPath(), hostPath, size);
}

BOOL HostPathToDosPath(LPCSTR hostPath, LPSTR dosPath, UINT size) {
    if (hostPath == nullptr) return FALSE;
    std::optional<std::string> absolute = dos::canonical(hostPath);
    if (!absolute) return FALSE;
    std::optional<dos::DosLocation> location = dos::locateHostPath(*absolute);
    if (!location) return FALSE;
    dosname::DosPath path{location->drive, std::move(location->components), false, false};
    return dos::copyOut(dosname::formatDosPath(path), dosPath, size);
}

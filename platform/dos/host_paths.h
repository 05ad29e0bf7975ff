// Host paths and DOS paths: which drive reaches a host directory, and under which names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DosLocation {
    int drive;
    std::vector<std::string> components; // DOS names below the drive's root
};

// The DOS location of an absolute host path without links, "." or "..": the drive whose
// root holds it most closely, and the DOS name of every component below that root.
std::optional<DosLocation> locateHostPath(std::string_view hostPath);

} // namespace dos

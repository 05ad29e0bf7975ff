// Where the kernel meets the DOS layer's mapping between DOS paths and host paths: string
// forms of DosPathToHostPath and HostPathToDosPath for the kernel's own callers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The host path that a DOS path (OEM) names; nullopt when it names none.
std::optional<std::string> hostPathOfDosPath(std::string_view dosPath);

// The DOS path (OEM) of an existing host path; nullopt when no drive reaches it.
std::optional<std::string> dosPathOfHostPath(std::string_view hostPath);

} // namespace kernel

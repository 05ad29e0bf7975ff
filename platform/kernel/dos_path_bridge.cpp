/*
 * Wraps the DOS layer's two path calls, which fill a caller's buffer, as functions that return
 * strings. A call that answers false becomes nullopt.
 */
#include "kernel/dos_path_bridge.h"

#include <platform/dos.h>

namespace kernel {

namespace {
// Host paths may be far longer than DOS ones.
constexpr unsigned hostPathLimit = 4096;
constexpr unsigned dosPathLimit = 260;
} // namespace

std::optional<std::string> hostPathOfDosPath(std::string_view dosPath) {
    // A view need not end in a zero, but the call takes a C string.
    std::string text(dosPath);
    std::string hostPath(hostPathLimit, '\0');
    if (!DosPathToHostPath(text.c_str(), hostPath.data(), hostPathLimit)) return std::nullopt;
    // Without this cut the string would keep all 4096 characters, zeros included.
    hostPath.resize(hostPath.find('\0'));
    return hostPath;
}

std::optional<std::string> dosPathOfHostPath(std::string_view hostPath) {
    std::string text(hostPath);
    std::string dosPath(dosPathLimit, '\0');
    if (!HostPathToDosPath(text.c_str(), dosPath.data(), dosPathLimit)) return std::nullopt;
    dosPath.resize(dosPath.find('\0'));
    return dosPath;
}

} // namespace kernel

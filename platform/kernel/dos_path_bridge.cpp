#include "kernel/dos_path_bridge.h"

namespace kernel {

std::optional<std::string> hostPathOfDosPath(std::string_view dosPath) {
    if (dosPath.empty() || dosPath.front() != '/') return std::nullopt;
    return std::string(dosPath);
}

std::string dosPathOfHostPath(std::string_view hostPath) {
    std::string dosPath = "C:";
    for (char c : hostPath) {
        if (c == '/') {
            dosPath += '\\';
        } else if (c >= 'a' && c <= 'z') {
            dosPath += static_cast<char>(c - 'a' + 'A');
        } else {
            dosPath += c;
        }
    }
    if (dosPath.size() == 2) dosPath += '\\';
    return dosPath;
}

} // namespace kernel

// Where the kernel meets the DOS layer's mapping between DOS paths and host paths. Until
// the DOS layer answers these two calls, they hold a fixed stand-in: drive C: is the host
// root, and only absolute host paths are understood as program or profile paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kernel {

// The host path that a DOS path names; nullopt when it names none.
std::optional<std::string> hostPathOfDosPath(std::string_view dosPath);

// The DOS path of an absolute host path: "/home/x" is "C:\HOME\X".
std::string dosPathOfHostPath(std::string_view hostPath);

} // namespace kernel

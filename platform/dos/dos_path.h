// Full DOS paths ("C:\WINDOWS\SYSTEM"), parsed and made canonical without touching a disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosname {

// The longest DOS path the program's 260-byte buffers hold.
constexpr std::size_t MAX_DOS_PATH = 259;

struct DosPath {
    int drive = 0;                       // 0 for A
    std::vector<std::string> components; // below the root, "." and ".." resolved
    bool bareDrive = false;              // "C:" alone: callers treat it as naming nothing
    bool wildcard = false;               // the last component holds '*' or '?'
};

// Parses a full DOS path: a drive letter in either case, ':', then '\' and components
// separated by '\'. "." and ".." are resolved and stop at the root (".." in the root stays
// there); empty components from doubled or trailing backslashes are dropped; a pattern may
// stand only in the last component. nullopt for a path over MAX_DOS_PATH characters, one
// without a drive letter, a drive-relative path ("C:FOO"), a '/' anywhere, or a component
// holding a control character, ':' or ']'.
std::optional<DosPath> parseDosPath(std::string_view path);

// The path as DOS writes it: "C:\" for a root, "C:\A\B" below it, "C:" for a bare drive.
std::string formatDosPath(const DosPath& path);

} // namespace dosname

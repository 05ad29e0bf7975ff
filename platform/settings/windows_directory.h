// The Windows directory on the host: $TRALO_WINDIR, else ~/.config/tralo. WIN.INI, the
// program's own profile and SYSTEM.INI live there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The directory's absolute host path with links resolved and no trailing slash (but for
// the root), made when missing; nullopt when it cannot be made. Asked afresh on every call,
// so a change of TRALO_WINDIR takes effect at once.
std::optional<std::string> windowsDirectoryHostPath();

// The host path of a file in that directory. The name is matched without regard to ASCII
// case, an exact match first, since the user's WIN.INI may be called win.ini; when nothing
// matches, the name is joined as given.
std::optional<std::string> hostPathInWindowsDirectory(std::string_view fileName);

} // namespace settings

// Reading profile files (WIN.INI and the programs' private ones).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The text of the profile at a host path; nullopt when it is missing or anything but a
// regular file (a directory, a FIFO, a device or a symbolic link is never opened). Only the first 4
// MB are read: no profile comes near that, and a stray huge file must not stall every call.
std::optional<std::string> readProfileFile(const std::string& hostPath);

// The value of key in section: the first "key=value" line of the first section of that
// name, both names matched without regard to case. Blanks around the key and the value are
// removed, then one pair of quotes around the value ('' or ""), so a value may keep blanks.
// Lines end at LF, CR or NUL, the text ends at the DOS end-of-file byte (Ctrl+Z), and
// lines beginning with ';' are comments. nullopt when the section or the key is absent.
std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

} // namespace settings

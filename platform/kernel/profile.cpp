/*
 * Reads values from profile files and replaces such files whole. The string and number calls share
 * profileValue, which turns the file name into a host path, loads the file and looks up the key.
 * The WIN.INI calls are the private ones with a fixed file name. A missing file, section or key
 * ends in nullopt, and so in the caller's default.
 */
#include <platform/profile.h>

#include "kernel/dos_path_bridge.h"
#include "kernel/profile_write.h"
#include "settings/profile_file.h"
#include "settings/windows_directory.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A separator or a drive colon makes the name a path: "APP.INI" is bare and belongs to the Windows
// directory, "C:APP.INI" is not.
bool isBareFileName(std::string_view name) {
    return name.find_first_of("\\/:") == name.npos;
}

std::optional<std::string> profileHostPath(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0') return std::nullopt;
    if (isBareFileName(fileName)) return settings::hostPathInWindowsDirectory(fileName);
    return kernel::hostPathOfDosPath(fileName);
}

// Read afresh on every call: the program reads few keys, and WIN.INI may change on disk.
std::optional<std::string> profileValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
    if (section == nullptr || key == nullptr) return std::nullopt;
    std::optional<std::string> path = profileHostPath(fileName);
    if (!path) return std::nullopt;
    std::optional<std::string> text = settings::readProfileFile(*path);
    if (!text) return std::nullopt;
    std::optional<std::string_view> value = settings::findProfileValue(*text, section, key);
    if (!value) return std::nullopt;
    // The value may be a view into the local text, which ends with this call, so a copy is
    // returned.
    return std::string(*value);
}

// Copies at most size - 1 characters and ends them with a zero, which the answer leaves out:
// "HELLO" with a size of 4 gives "HEL" and 3. Without a buffer or a positive size nothing is
// written.
int copyCut(std::string_view value, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    std::size_t length = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// The decimal number the value begins with, 0 when it begins with none; a number too large
// for a UINT gives the largest one.
UINT leadingNumber(std::string_view value) {
    constexpr UINT largest = std::numeric_limits<UINT>::max();
    unsigned long long number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        // Clamping after each digit keeps the next multiplication by ten from overflowing. "12ab"
        // gives 12, and "-5" gives 0 because the sign already ends the loop.
        number =
            std::min<unsigned long long>(number * 10 + static_cast<unsigned>(c - '0'), largest);
    }
    return static_cast<UINT>(number);
}

constexpr LPCSTR systemProfile = "WIN.INI";

} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, systemProfile);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, systemProfile);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
    std::optional<std::string> value = profileValue(section, key, fileName);
    if (value) return copyCut(*value, buffer, size);
    return copyCut(defaultValue == nullptr ? "" : defaultValue, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    std::optional<std::string> value = profileValue(section, key, fileName);
    // A key that is present but holds no number gives 0, not the default. A negative default wraps
    // around, so -1 becomes the largest UINT.
    return value ? leadingNumber(*value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileFile(LPCSTR fileName, LPCSTR text, UINT length) {
    if (text == nullptr) return FALSE;
    std::optional<std::string> path = profileHostPath(fileName);
    if (!path) return FALSE;
    // The length alone bounds the text, so it needs no terminating zero.
    return kernel::replaceProfileFile(*path, std::string_view(text, length)) ? TRUE : FALSE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    std::optional<std::string> directory = settings::windowsDirectoryHostPath();
    if (!directory) return 0;
    std::optional<std::string> mapped = kernel::dosPathOfHostPath(*directory);
    if (!mapped) return 0; // no drive reaches it: there is no DOS path to answer
    const std::string& dosPath = *mapped;
    // Too small a buffer is left alone; the answer is then the size it would need.
    if (buffer == nullptr || dosPath.size() >= size) return static_cast<UINT>(dosPath.size() + 1);
    std::memcpy(buffer, dosPath.c_str(), dosPath.size() + 1);
    // The answer leaves out the zero here but counts it when the buffer is too small: "C:\WINDOWS"
    // gives 10 with a size of 11, and 11 with a size of 10.
    return static_cast<UINT>(dosPath.size());
}

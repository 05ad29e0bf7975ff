#include "settings/windows_directory.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace settings {
namespace {

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

std::filesystem::path configuredDirectory() {
    const char* configured = std::getenv("TRALO_WINDIR");
    if (configured != nullptr && *configured != '\0') return configured;
    return std::filesystem::path(homeDirectory()) / ".config" / "tralo";
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// The directory entry whose name matches without regard to case; the first one found.
std::optional<std::string> entryMatchingIgnoringCase(const std::string& directory,
                                                     std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
    if (!stream) return std::nullopt;
    while (const dirent* entry = readdir(stream.get())) {
        if (equalIgnoringAsciiCase(entry->d_name, name)) return std::string(entry->d_name);
    }
    return std::nullopt;
}

std::string joined(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

} // namespace

std::optional<std::string> windowsDirectoryHostPath() {
    std::filesystem::path directory = configuredDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    std::unique_ptr<char, void (*)(void*)> resolved(realpath(directory.c_str(), nullptr),
                                                    std::free);
    if (!resolved || !std::filesystem::is_directory(resolved.get(), error)) return std::nullopt;
    return std::string(resolved.get());
}

std::optional<std::string> hostPathInWindowsDirectory(std::string_view fileName) {
    std::optional<std::string> directory = windowsDirectoryHostPath();
    if (!directory) return std::nullopt;
    std::string exact = joined(*directory, fileName);
    if (access(exact.c_str(), F_OK) == 0) return exact;
    std::optional<std::string> match = entryMatchingIgnoringCase(*directory, fileName);
    return joined(*directory, match ? *match : fileName);
}

} // namespace settings

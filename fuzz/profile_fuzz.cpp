// Feeds random bytes to the profile reader, as a damaged or hostile WIN.INI would reach it,
// and checks what every caller relies on: a value is one clean line of the text, the first
// match wins, names match without regard to case, and GetPrivateProfileString on a file of
// those bytes answers what the parser found.
//
// Input: the section name, a line feed, the key, a line feed, then the profile's bytes.
#include "codepage/ansi_case.h"
#include "settings/profile_file.h"

#include <platform/profile.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr const char* profileName = "FUZZ.INI";

std::string& windowsDirectory() {
    static std::string directory;
    return directory;
}

std::string profilePath() {
    return windowsDirectory() + "/" + profileName;
}

void removeWindowsDirectory() {
    ::unlink(profilePath().c_str());
    ::rmdir(windowsDirectory().c_str());
}

// The next line of the input, cut at a NUL as a C string would be.
std::string takeName(std::string_view& input) {
    std::size_t end = std::min(input.find('\n'), input.size());
    std::string name(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
    return name.substr(0, name.find('\0'));
}

std::string upperCased(std::string name) {
    for (char& c : name)
        c = static_cast<char>(text::ansiUpper(static_cast<unsigned char>(c)));
    return name;
}

std::optional<std::string> valueIn(std::string_view text, const std::string& section,
                                   const std::string& key) {
    std::optional<std::string_view> value = settings::findProfileValue(text, section, key);
    if (!value) return std::nullopt;
    return std::string(*value);
}

void checkValueIsOneLineOfTheText(std::string_view text, std::string_view value) {
    if (value.empty()) return; // an empty view may point anywhere
    check(value.data() >= text.data() && value.data() + value.size() <= text.data() + text.size());
    check(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
    std::size_t endOfFile = text.find('\x1A');
    check(endOfFile == text.npos ||
          value.data() + value.size() <= text.data() + static_cast<std::ptrdiff_t>(endOfFile));
}

void checkParsing(std::string_view text, const std::string& section, const std::string& key) {
    std::optional<std::string_view> found = settings::findProfileValue(text, section, key);
    if (found) checkValueIsOneLineOfTheText(text, *found);
    std::optional<std::string> value = found ? std::optional<std::string>(*found) : std::nullopt;

    check(valueIn(text.substr(0, text.find('\x1A')), section, key) == value);
    check(valueIn(text, upperCased(section), upperCased(key)) == value);
    if (value) {
        std::string later = std::string(text) + "\n[" + section + "]\n" + key + "=later\n";
        check(valueIn(later, section, key) == value);
    }
}

void checkFileReading(std::string_view text, const std::string& section, const std::string& key) {
    {
        std::ofstream file(profilePath(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        check(static_cast<bool>(file));
    }
    check(settings::readProfileFile(profilePath()) == std::string(text));

    // A small buffer, so that long values are cut as well.
    constexpr const char* defaultValue = "(none)";
    char buffer[24];
    int length = GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue, buffer,
                                         sizeof buffer, profileName);
    std::string expected = valueIn(text, section, key).value_or(defaultValue);
    expected.resize(std::min(expected.size(), sizeof buffer - 1));
    check(length == static_cast<int>(expected.size()) && buffer == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tralo-profile-fuzz-XXXXXX";
    check(::mkdtemp(pattern) != nullptr);
    windowsDirectory() = pattern;
    ::setenv("TRALO_WINDIR", pattern, 1);
    std::atexit(removeWindowsDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string section = takeName(input);
    std::string key = takeName(input);
    checkParsing(input, section, key);
    checkFileReading(input, section, key);
    return 0;
}

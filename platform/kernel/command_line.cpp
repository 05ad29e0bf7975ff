#include "kernel/command_line.h"

#include "kernel/dos_path_bridge.h"

#include <filesystem>
#include <vector>

namespace kernel {
namespace {

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:", "C:\DOCS" or "\DOCS": the forms the program takes as DOS paths.
bool isDosPath(const std::string& text) {
    if (!text.empty() && text.front() == '\\') return true;
    return text.size() >= 2 && isDriveLetter(text[0]) && text[1] == ':';
}

// The DOS path of the deepest part of the path that exists, followed by the rest as typed,
// so that a directory that does not exist is reported as missing on its drive rather than
// as lying outside every drive.
std::optional<std::string> dosPathOfPartlyExisting(std::filesystem::path existing) {
    std::vector<std::string> missingNames; // innermost first
    std::error_code error;
    while (!std::filesystem::exists(std::filesystem::symlink_status(existing, error))) {
        if (!existing.has_relative_path()) return std::nullopt;
        missingNames.push_back(existing.filename().string());
        existing = existing.parent_path();
    }
    std::optional<std::string> dosPath = dosPathOfHostPath(existing.string());
    if (!dosPath) return std::nullopt;
    for (auto name = missingNames.rbegin(); name != missingNames.rend(); ++name) {
        if (dosPath->back() != '\\') *dosPath += '\\';
        *dosPath += *name;
    }
    return dosPath;
}

std::string dosPathOfArgument(const std::string& hostPath) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    if (error) return hostPath;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    if (error) resolved = absolute.lexically_normal();
    std::string text = resolved.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // A directory no drive reaches is handed on as its host path, which names no drive: the
    // program says so.
    return dosPathOfPartlyExisting(text).value_or(text);
}

} // namespace

std::string programCommandLine(int argc, const char* const* argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (commandLine.empty() || isDosPath(commandLine)) return commandLine;
    return dosPathOfArgument(commandLine);
}

} // namespace kernel

#include "kernel/command_line.h"

#include "kernel/dos_path_bridge.h"

#include <filesystem>

namespace kernel {
namespace {

bool isHostPath(const std::string& text) {
    return text == "." || text == ".." || text.find('/') != std::string::npos;
}

std::string dosPathOfArgument(const std::string& hostPath) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    if (error) return hostPath;
    std::string text = resolved.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // A directory no drive reaches is passed on as typed; opening it then fails visibly.
    return dosPathOfHostPath(text).value_or(hostPath);
}

} // namespace

std::string programCommandLine(int argc, const char* const* argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return isHostPath(commandLine) ? dosPathOfArgument(commandLine) : commandLine;
}

} // namespace kernel

// The host's main(): answers --help and --version itself, and otherwise hands the program
// entry its instance, no previous instance, the command line and the show command, and
// returns the program's exit code.
#include <platform/program.h>

#include "kernel/command_line.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usageText =
    "Usage: tralo [DIRECTORY]\n"
    "Move, copy and delete files and directory trees by drag and drop.\n"
    "\n"
    "DIRECTORY is opened in a directory window at start: a Linux path such as\n"
    "/home/ann/letters or ., or a DOS path such as C:\\LETTERS or D:.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings live in $TRALO_WINDIR, by default ~/.config/tralo; SYSTEM.INI there\n"
    "maps drive letters to directories. See tralo(1).\n";

constexpr const char* versionText = "Tralo 1.1\n";

// The text a first argument of --help or --version asks for. Every other argument is a
// directory, so these two are the only ones that never start the program.
std::optional<const char*> informationAskedFor(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    std::string_view argument = argv[1];
    if (argument == "--help") return usageText;
    if (argument == "--version") return versionText;
    return std::nullopt;
}

// Fails, as other tools do, when the text could not be written (a full disk, a closed pipe).
int printInformation(const char* text) {
    bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    std::fputs("tralo: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (std::optional<const char*> information = informationAskedFor(argc, argv)) {
        return printInformation(*information);
    }
    std::string commandLine = kernel::programCommandLine(argc, argv);
    constexpr HINSTANCE programInstance = 1;
    return WinMain(programInstance, 0, commandLine.data(), SW_SHOWNORMAL);
}

// The host's main(): hands the program entry its instance, no previous instance, the
// command line and the show command, and returns the program's exit code.
#include <platform/program.h>

#include "kernel/command_line.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine = kernel::programCommandLine(argc, argv);
    constexpr HINSTANCE programInstance = 1;
    return WinMain(programInstance, 0, commandLine.data(), SW_SHOWNORMAL);
}

// The host's main(): joins the arguments with single blanks into one command line, as the
// program entry expects, and returns the program's exit code.
#include <platform/program.h>

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    constexpr HINSTANCE programInstance = 1;
    return WinMain(programInstance, 0, commandLine.data(), SW_SHOWNORMAL);
}

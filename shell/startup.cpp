// The program entry. The windows are not built yet: for now the entry checks the versions
// the program needs and reports what it would open.
#include <platform/program.h>

#include <cstdio>

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    DWORD version = GetVersion();
    if (LOBYTE(LOWORD(version)) < 3) {
        std::fputs("This program needs Windows 3.0 or higher.\n", stderr);
        return 0;
    }
    if (HIBYTE(HIWORD(version)) < 2) {
        std::fputs("This program needs DOS 2.00 or higher.\n", stderr);
        return 0;
    }
    std::printf("Tralo: platform version %u.%u on DOS %u.%u; directory \"%s\"\n",
                LOBYTE(LOWORD(version)), HIBYTE(LOWORD(version)), HIBYTE(HIWORD(version)),
                LOBYTE(HIWORD(version)), commandLine);
    return 0;
}

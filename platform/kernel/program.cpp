#include <platform/program.h>

DWORD GetVersion() {
    constexpr DWORD windowsVersion = 0x0A03; // 3.10: major in the low byte
    constexpr DWORD dosVersion = 0x0500;     // 5.00: major in the high byte
    return windowsVersion | (dosVersion << 16);
}

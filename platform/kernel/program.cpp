#include <platform/program.h>

namespace {
UINT errorMode = 0;
} // namespace

DWORD GetVersion() {
    constexpr DWORD windowsVersion = 0x0A03; // 3.10: major in the low byte
    constexpr DWORD dosVersion = 0x0500;     // 5.00: major in the high byte
    return windowsVersion | (dosVersion << 16);
}

UINT SetErrorMode(UINT mode) {
    UINT previous = errorMode;
    errorMode = mode;
    return previous;
}

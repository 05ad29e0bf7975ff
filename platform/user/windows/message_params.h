// Reading the packed parameters of messages.
#pragma once

#include <platform/types.h>

#include <cstdint>

// A point packed into lParam: x in the low word, y in the high word, both signed.
inline POINT pointOfParam(LPARAM lParam) {
    const auto packed = static_cast<DWORD>(lParam);
    return {static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed))};
}

// A 16-bit parameter that carries a signed number (a wheel's turn).
inline int signedWord(WPARAM wParam) {
    return static_cast<std::int16_t>(wParam);
}

// A parameter that carries a signed 32-bit number (an index, where -1 names none).
inline int signedIndex(WPARAM wParam) {
    return static_cast<std::int32_t>(wParam);
}

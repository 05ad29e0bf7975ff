/*
 * Converts strings between the ANSI and OEM character sets, changes their case, and compares,
 * measures and joins them. The conversions share convertBytes, which maps one byte to one byte, so
 * lengths never change and a text can be converted in place. Comparing, measuring and copying go
 * through viewOf, which takes a null source as an empty string.
 */
#include <platform/text.h>

#include "codepage/ansi_case.h"
#include "codepage/codepage.h"

#include <cstring>
#include <string_view>

namespace {

std::string_view viewOf(LPCSTR text) {
    return text == nullptr ? "" : text;
}

template <typename Convert>
void convertBytes(LPCSTR source, LPSTR destination, std::size_t length, Convert convert) {
    for (std::size_t i = 0; i < length; ++i) {
        // The cast to unsigned comes first because bytes above 127 are negative where char is
        // signed.
        destination[i] = static_cast<char>(convert(static_cast<unsigned char>(source[i])));
    }
}

template <typename Convert> BOOL convertString(LPCSTR source, LPSTR destination, Convert convert) {
    if (source == nullptr || destination == nullptr) return FALSE;
    // The terminator converts to itself, so it is copied along.
    convertBytes(source, destination, std::strlen(source) + 1, convert);
    return TRUE;
}

template <typename Convert> LPSTR convertInPlace(LPSTR text, Convert convert) {
    if (text != nullptr) convertBytes(text, text, std::strlen(text), convert);
    return text;
}

bool isSmallLetter(unsigned char c) {
    // A letter counts as small only when upper-casing changes it.
    return text::ansiUpper(c) != c;
}

} // namespace

BOOL AnsiToOem(LPCSTR source, LPSTR destination) {
    return convertString(source, destination, codepage::ansiToOem);
}

BOOL OemToAnsi(LPCSTR source, LPSTR destination) {
    return convertString(source, destination, codepage::oemToAnsi);
}

void AnsiToOemBuff(LPCSTR source, LPSTR destination, UINT length) {
    if (source != nullptr && destination != nullptr) {
        // Exactly length bytes are converted; a zero among them does not stop the loop, and none
        // is added at the end.
        convertBytes(source, destination, length, codepage::ansiToOem);
    }
}

void OemToAnsiBuff(LPCSTR source, LPSTR destination, UINT length) {
    if (source != nullptr && destination != nullptr) {
        convertBytes(source, destination, length, codepage::oemToAnsi);
    }
}

LPSTR AnsiUpper(LPSTR text) {
    return convertInPlace(text, text::ansiUpper);
}

LPSTR AnsiLower(LPSTR text) {
    return convertInPlace(text, text::ansiLower);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    int order = text::compareIgnoringCase(viewOf(a), viewOf(b));
    // Reduces whatever size of difference the comparison gives to -1, 0 or 1.
    return (order > 0) - (order < 0);
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    int order = lstrcmpi(a, b);
    if (order != 0) return order;
    // Equal but for case: the first letter whose case differs decides, small first.
    std::string_view left = viewOf(a);
    std::string_view right = viewOf(b);
    for (std::size_t i = 0; i < left.size(); ++i) {
        // For "aB" and "ab" the texts differ at index 1, where 'B' is not small, so the answer is
        // 1; swapped, it is -1.
        if (left[i] != right[i]) return isSmallLetter(static_cast<unsigned char>(left[i])) ? -1 : 1;
    }
    return 0;
}

int lstrlen(LPCSTR text) {
    return static_cast<int>(viewOf(text).size());
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (destination == nullptr) return nullptr;
    std::string_view text = viewOf(source);
    // The two texts may overlap, which memmove allows. The length was measured before, so
    // overwriting the source's own zero does no harm.
    std::memmove(destination, text.data(), text.size());
    destination[text.size()] = '\0';
    return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
    if (destination == nullptr) return nullptr;
    // The copy starts on the destination's old zero. The caller must provide room for both texts
    // and one zero.
    lstrcpy(destination + std::strlen(destination), source);
    return destination;
}

/*
 * One index reaches two kinds of value: from 0 up it is an offset into the window's extra bytes,
 * below 0 it names a field of the record. The word and long calls differ only in the size they
 * pass down, and both setters return the value from before the change.
 */
#include "user/windows/window_words.h"

#include "user/windows/window_table.h"

namespace {

bool fits(const std::vector<BYTE>& bytes, int index, int size) {
    // The sign is tested first, as the cast would make a negative index huge. Of 4 bytes, a word
    // at 2 fits (2 + 2 = 4), one at 3 does not.
    return index >= 0 &&
           static_cast<std::size_t>(index) + static_cast<std::size_t>(size) <= bytes.size();
}

LONG readNamedValue(const Window& window, int index) {
    switch (index) {
    case GWL_WNDPROC:
        return static_cast<LONG>(window.procedure);
    case GWW_HINSTANCE:
        return window.instance;
    case GWW_HWNDPARENT:
        // The owner, unless the window has WS_CHILD.
        return GetParent(window.handle);
    case GWW_ID:
        return window.id;
    case GWL_STYLE:
        return static_cast<LONG>(window.style);
    default:
        return 0;
    }
}

LONG readValue(HWND hwnd, int index, int size) {
    const Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    if (index >= 0) return readExtraBytes(window->extraBytes, index, size);
    // The size plays no part here: GetWindowWord cuts the result to its low 16 bits.
    return readNamedValue(*window, index);
}

// The named values a program may change; the others stay as they are.
void writeNamedValue(Window& window, int index, LONG value) {
    switch (index) {
    case GWL_WNDPROC:
        window.procedure = static_cast<FARPROC>(value);
        break;
    case GWW_HINSTANCE:
        window.instance = static_cast<HINSTANCE>(value);
        break;
    case GWW_ID:
        window.id = static_cast<WORD>(value);
        break;
    case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        break;
    default:
        break;
    }
}

LONG changeValue(HWND hwnd, int index, int size, LONG value) {
    Window* window = findWindow(hwnd);
    if (window == nullptr) return 0;
    // Read before the write replaces it; an index that cannot be written still returns its current
    // value.
    const LONG previous = readValue(hwnd, index, size);
    if (index >= 0)
        writeExtraBytes(window->extraBytes, index, size, value);
    else
        writeNamedValue(*window, index, value);
    return previous;
}

} // namespace

LONG readExtraBytes(const std::vector<BYTE>& bytes, int index, int size) {
    if (!fits(bytes, index, size) || size == 0) return 0;
    DWORD value = 0;
    // Built from the highest byte down: 34 12 (hex) reads as 0x1234. A word is not sign-extended,
    // so FF FF gives 65535.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[index + i];
    return static_cast<LONG>(value);
}

void writeExtraBytes(std::vector<BYTE>& bytes, int index, int size, LONG value) {
    if (!fits(bytes, index, size)) return;
    DWORD remaining = static_cast<DWORD>(value);
    // Lowest byte first; bits beyond the size are dropped.
    for (int i = 0; i < size; ++i, remaining >>= 8)
        bytes[index + i] = static_cast<BYTE>(remaining);
}

WORD GetWindowWord(HWND hwnd, int index) {
    return static_cast<WORD>(readValue(hwnd, index, 2));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    return static_cast<WORD>(changeValue(hwnd, index, 2, value));
}

LONG GetWindowLong(HWND hwnd, int index) {
    return readValue(hwnd, index, 4);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return changeValue(hwnd, index, 4, value);
}

LRESULT CallWindowProc(FARPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The FARPROC is a procedure instance, so its function must be looked up before the call.
    WNDPROC target = ProcInstanceTarget(procedure);
    return target != nullptr ? target(hwnd, message, wParam, lParam) : 0;
}

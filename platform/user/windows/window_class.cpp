/*
 * Keeps the window classes in two lists, the program's and the system's, and reads and changes
 * their values through a window of the class. Registration copies a WNDCLASS into a WindowClass
 * that the list owns; findWindowClass looks in the program's list first, so a program may register
 * a name the system also uses. The system classes are registered on the first lookup by name,
 * through the function given to setSystemClassRegistration, which therefore has to be set before
 * it.
 */
#include "user/windows/window_class.h"

#include "user/painting/system_colour_brushes.h"
#include "user/windows/window_table.h"
#include "user/windows/window_words.h"

#include "kernel/proc_instance.h"

#include <platform/resource.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The lists hold pointers so that a class keeps its address when a list grows: windows point
// straight at their class.
struct ClassRegistry {
    std::vector<std::unique_ptr<WindowClass>> program;
    std::vector<std::unique_ptr<WindowClass>> system;
    bool systemRegistered = false;
    void (*registerSystemClasses)() = nullptr;
};

ClassRegistry& registry() {
    static ClassRegistry classes;
    return classes;
}

// Class names are ASCII words (and "#32772"), so folding ASCII letters is the whole rule.
char foldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(const std::string& a, LPCSTR b) {
    std::size_t i = 0;
    // Stops at the end of the shorter name; the names are the same only when both end together, so
    // EDIT does not match EDITOR.
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return i == a.size() && b[i] == '\0';
}

WindowClass* findIn(std::vector<std::unique_ptr<WindowClass>>& classes, LPCSTR name) {
    for (auto& windowClass : classes) {
        if (sameName(windowClass->name, name)) return windowClass.get();
    }
    return nullptr;
}

std::unique_ptr<WindowClass> makeClass(const WNDCLASS& source, bool system) {
    auto made = std::make_unique<WindowClass>();
    made->name = source.lpszClassName;
    made->style = source.style;
    made->procedure = kernel::lastingProcInstance(source.lpfnWndProc);
    made->windowExtraBytes = source.cbWndExtra > 0 ? source.cbWndExtra : 0;
    // A negative count is taken as 0, and the bytes start as zeros.
    made->extraBytes.assign(source.cbClsExtra > 0 ? source.cbClsExtra : 0, 0);
    made->instance = source.hInstance;
    made->icon = source.hIcon;
    made->cursor = source.hCursor;
    made->background = source.hbrBackground;
    // The menu name may be a number in the place of a pointer, which must not be read as text;
    // menuId and menuName keep the two kinds apart for classMenuName.
    if (source.lpszMenuName != nullptr && IS_INTRESOURCE(source.lpszMenuName)) {
        made->menuId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(source.lpszMenuName));
    } else if (source.lpszMenuName != nullptr) {
        made->menuName = source.lpszMenuName;
    }
    made->system = system;
    return made;
}

bool validClass(const WNDCLASS* windowClass) {
    return windowClass != nullptr && windowClass->lpfnWndProc != nullptr &&
           windowClass->lpszClassName != nullptr && windowClass->lpszClassName[0] != '\0';
}

void ensureSystemClasses() {
    if (registry().systemRegistered) return;
    // Set before the work is done, so that a class lookup during registration does not start it
    // again.
    registry().systemRegistered = true;
    listenToSystemColours();
    if (registry().registerSystemClasses != nullptr) registry().registerSystemClasses();
}

WindowClass* classOfWindow(HWND hwnd) {
    Window* window = findWindow(hwnd);
    return window != nullptr ? window->windowClass : nullptr;
}

// Class words and longs by index: the named ones, or the class extra bytes.
LONG readClassValue(const WindowClass& windowClass, int index, int size) {
    switch (index) {
    case GCW_HBRBACKGROUND:
        return windowClass.background;
    case GCW_HCURSOR:
        return windowClass.cursor;
    case GCW_HICON:
        return windowClass.icon;
    case GCW_HMODULE:
        return windowClass.instance;
    case GCW_CBWNDEXTRA:
        return windowClass.windowExtraBytes;
    case GCW_CBCLSEXTRA:
        return static_cast<LONG>(windowClass.extraBytes.size());
    case GCW_STYLE:
        return static_cast<LONG>(windowClass.style);
    case GCL_WNDPROC:
        return static_cast<LONG>(windowClass.procedure);
    default:
        // Any other index goes to the class extra bytes, the one place where size matters: 2 from
        // the word calls, 4 from the long ones.
        return readExtraBytes(windowClass.extraBytes, index, size);
    }
}

void writeClassValue(WindowClass& windowClass, int index, int size, LONG value) {
    // The handles and the style take the low 16 bits, even when SetClassLong brings 32; the
    // procedure takes the whole value.
    const WORD word = static_cast<WORD>(value);
    switch (index) {
    case GCW_HBRBACKGROUND:
        windowClass.background = word;
        break;
    case GCW_HCURSOR:
        windowClass.cursor = word;
        break;
    case GCW_HICON:
        windowClass.icon = word;
        break;
    case GCW_STYLE:
        windowClass.style = word;
        break;
    case GCL_WNDPROC:
        windowClass.procedure = static_cast<FARPROC>(value);
        break;
    default:
        writeExtraBytes(windowClass.extraBytes, index, size, value);
        break;
    }
}

// The value belongs to the class, so a change through one window holds for all windows of that
// class. 0 comes back for an unknown window as well as for a previous value of 0.
LONG changeClassValue(HWND hwnd, int index, int size, LONG value) {
    WindowClass* windowClass = classOfWindow(hwnd);
    if (windowClass == nullptr) return 0;
    const LONG previous = readClassValue(*windowClass, index, size);
    writeClassValue(*windowClass, index, size, value);
    return previous;
}

} // namespace

WindowClass* findWindowClass(LPCSTR name) {
    // A number in place of a name has no characters to compare, so it finds no class.
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    ensureSystemClasses();
    if (WindowClass* program = findIn(registry().program, name)) return program;
    return findIn(registry().system, name);
}

void setSystemClassRegistration(void (*registerSystemClasses)()) {
    registry().registerSystemClasses = registerSystemClasses;
}

bool registerSystemClass(const WNDCLASS& windowClass) {
    if (!validClass(&windowClass) || findIn(registry().system, windowClass.lpszClassName)) {
        return false;
    }
    registry().system.push_back(makeClass(windowClass, true));
    return true;
}

// For a named menu the pointer leads into the class itself, so it is good only as long as the
// class is registered.
LPCSTR classMenuName(const WindowClass& windowClass) {
    if (windowClass.menuId != 0) return MAKEINTRESOURCE(windowClass.menuId);
    return windowClass.menuName.empty() ? nullptr : windowClass.menuName.c_str();
}

void unregisterProgramClasses() {
    // Frees the classes without a look at windowCount, so their windows must be gone by then.
    registry().program.clear();
}

BOOL RegisterClass(const WNDCLASS* windowClass) {
    if (!validClass(windowClass) || findIn(registry().program, windowClass->lpszClassName)) {
        return FALSE;
    }
    registry().program.push_back(makeClass(*windowClass, false));
    return TRUE;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    auto& program = registry().program;
    for (auto it = program.begin(); it != program.end(); ++it) {
        if (!sameName((*it)->name, className)) continue;
        // A class with windows stays, because they still point at it. The system list is not
        // searched, so its classes cannot be removed here.
        if ((*it)->windowCount > 0) return FALSE;
        program.erase(it);
        return TRUE;
    }
    return FALSE;
}

int GetClassName(HWND hwnd, LPSTR className, int maxCount) {
    WindowClass* windowClass = classOfWindow(hwnd);
    if (windowClass == nullptr || className == nullptr || maxCount <= 0) return 0;
    // One place is kept for the closing zero: a class named BUTTON with maxCount 4 gives BUT and
    // returns 3.
    const int length = std::min(static_cast<int>(windowClass->name.size()), maxCount - 1);
    std::memcpy(className, windowClass->name.data(), static_cast<std::size_t>(length));
    className[length] = '\0';
    return length;
}

WORD GetClassWord(HWND hwnd, int index) {
    WindowClass* windowClass = classOfWindow(hwnd);
    return windowClass != nullptr ? static_cast<WORD>(readClassValue(*windowClass, index, 2)) : 0;
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    return static_cast<WORD>(changeClassValue(hwnd, index, 2, value));
}

LONG GetClassLong(HWND hwnd, int index) {
    WindowClass* windowClass = classOfWindow(hwnd);
    return windowClass != nullptr ? readClassValue(*windowClass, index, 4) : 0;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    return changeClassValue(hwnd, index, 4, value);
}

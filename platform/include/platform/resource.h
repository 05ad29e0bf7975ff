// Resources: the pictures, cursors, icons (and later menus, accelerators and dialog
// templates) linked into a program, found by kind and name.
//
// A program links one table, `applicationResources`, generated from its resources/ folder;
// the platform has its own table of system resources (the arrow cursor, the message box
// icons), found with instance 0 and an integer name such as IDC_ARROW.
#pragma once

#include "types.h"

#include <cstdint>

// An integer resource name, as the original interface passes it in place of a string.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}

// System cursors and icons (instance 0).
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

enum class ResourceKind : int {
    Bitmap,
    Icon,
    Cursor,
    Menu,
    Accelerators,
    Dialog,
};

// A picture: one palette index per pixel, rows from the top. bitsPerPixel is 1 (two
// colours) or 4 (sixteen colours) and says how many palette entries there are.
struct ImageResource {
    int width;
    int height;
    int bitsPerPixel;
    const COLORREF* palette;
    const BYTE* pixels; // width * height indices
};

// An icon or cursor, combined with the screen as the original system does: where the mask
// is 0 the picture's colour is drawn; where it is 1 the screen shows through, and a white
// picture pixel there inverts the screen instead.
struct PointerImageResource {
    ImageResource image;
    const BYTE* mask; // width * height values, 0 or 1
    int hotSpotX;     // cursors only
    int hotSpotY;
};

struct ResourceEntry {
    ResourceKind kind;
    LPCSTR name; // compared without regard to case; nullptr when the entry has an id
    WORD id;     // the integer name, when name is nullptr
    // ImageResource for bitmaps, PointerImageResource for icons and cursors, MenuTemplate
    // and AcceleratorTemplate (menu.h) for menus and accelerators.
    const void* data;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// Defined by the program (resources/); a program without resources links none.
extern const ResourceTable applicationResources __attribute__((weak));

// The entry of that kind and name: the program's table for a non-zero instance, the
// system's table for instance 0. nullptr when there is none.
const ResourceEntry* FindResourceEntry(HINSTANCE instance, ResourceKind kind, LPCSTR name);

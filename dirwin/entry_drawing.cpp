#include "dirwin/entry_drawing.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/entry_table.h"
#include "base/frame_objects.h"
#include "base/locale.h"

#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF PURE_WHITE = RGB(255, 255, 255);
// Texts start this far below the item's top.
constexpr int TEXT_TOP = 2;
// A full path of the trash, as DOS paths go.
constexpr int PATH_TEXT_SIZE = 260;

// The three blocks of the window that owns the item, locked for one drawing.
struct LockedList {
    HWND owner;
    DirEntry* table;
    char* pool;
    ListHeader* header;
};

// FALSE, with nothing left locked, when one of the blocks cannot be locked.
BOOL lockList(HWND owner, LockedList* list) {
    *list = {owner, static_cast<DirEntry*>(LocalLock(entryTableOf(owner))),
             static_cast<char*>(LocalLock(namePoolOf(owner))),
             static_cast<ListHeader*>(LocalLock(listHeaderOf(owner)))};
    if (list->table != nullptr && list->pool != nullptr && list->header != nullptr) return TRUE;
    if (list->table != nullptr) LocalUnlock(entryTableOf(owner));
    if (list->pool != nullptr) LocalUnlock(namePoolOf(owner));
    if (list->header != nullptr) LocalUnlock(listHeaderOf(owner));
    return FALSE;
}

void unlockList(const LockedList& list) {
    LocalUnlock(entryTableOf(list.owner));
    LocalUnlock(namePoolOf(list.owner));
    LocalUnlock(listHeaderOf(list.owner));
}

HBITMAP pictureOf(WORD attributes) {
    // A directory is a directory whatever its extension says.
    if ((attributes & DOS_ATTR_DIRECTORY) != 0) return bitmapFolder;
    return (attributes & ATTR_EXECUTABLE) != 0 ? bitmapExe : bitmapFile;
}

void drawTextEndingAt(HDC dc, int right, int top, LPCSTR text) {
    SetTextAlign(dc, TA_RIGHT);
    TextOut(dc, right, top, text, lstrlen(text));
}

// The whole item: the picture, the name and the columns as the last scan laid them out.
void drawWholeItem(const DRAWITEMSTRUCT& draw, const DirEntry& entry, LPCSTR name,
                   const ListHeader& header) {
    HDC dc = draw.hDC;
    const RECT& item = draw.rcItem;
    int top = item.top + TEXT_TOP;

    SelectObject(itemMemDC, pictureOf(entry.attributes));
    StretchBlt(dc, item.left, item.top, bitmapWidth, bitmapHeight, itemMemDC, 0, 0,
               bitmapSourceWidth, bitmapSourceHeight, SRCCOPY);

    int x = item.left + bitmapWidth;
    SetTextAlign(dc, TA_LEFT);
    TextOut(dc, x, top, name, lstrlen(name));
    x += header.nameWidth;

    if ((header.viewFlags & VIEW_SIZE) != 0) {
        x += header.sizeWidth;
        // Without tree sizes a directory's size is a 0 that means nothing.
        bool sizeKnown = (entry.attributes & DOS_ATTR_DIRECTORY) == 0 ||
                         (header.viewFlags & VIEW_ONLY_FILE_SIZES) == 0;
        if (sizeKnown) drawTextEndingAt(dc, x - charWidth, top, entrySizeText(entry));
    }
    if ((header.viewFlags & VIEW_DATE) != 0) {
        x += header.dateWidth;
        char text[ENTRY_TEXT_SIZE];
        formatEntryDate(entry.date, text);
        drawTextEndingAt(dc, x - 9 * charWidth, top, text);
        formatEntryTime(entry.time, text);
        drawTextEndingAt(dc, x - charWidth, top, text);
    }
    if ((draw.itemState & ODS_SELECTED) != 0) InvertRect(dc, &item);
}

// The trash keeps its full paths in the OEM character set; everything drawn is ANSI.
LPCSTR drawnName(HWND owner, LPCSTR stored, char (&converted)[PATH_TEXT_SIZE]) {
    if (owner != hwndTrash) return stored;
    std::size_t length = strnlen(stored, PATH_TEXT_SIZE - 1);
    OemToAnsiBuff(stored, converted, static_cast<UINT>(length));
    converted[length] = '\0';
    return converted;
}

void drawListedEntry(const DRAWITEMSTRUCT& draw) {
    LockedList list;
    if (!lockList(static_cast<HWND>(LOWORD(draw.itemData)), &list)) return;
    // An item the last scan did not make has no entry to show.
    if (draw.itemID >= 0 && static_cast<DWORD>(draw.itemID) < list.header->count) {
        DirEntry entry;
        std::memcpy(&entry, list.table + draw.itemID, sizeof entry);
        char converted[PATH_TEXT_SIZE];
        LPCSTR name = drawnName(list.owner, list.pool + entry.nameOffset, converted);
        drawWholeItem(draw, entry, name, *list.header);
    }
    unlockList(list);
}

// Every picture has a white top-left pixel, so where the item's left edge shows, pure
// white there means the item is not inverted. Where the item is scrolled partly out to the
// left, its visible left edge is judged instead.
void matchInversionToSelection(const DRAWITEMSTRUCT& draw) {
    RECT visible;
    GetClipBox(draw.hDC, &visible);
    int x = std::max(draw.rcItem.left, visible.left);
    bool inverted = GetPixel(draw.hDC, x, draw.rcItem.top) != PURE_WHITE;
    bool selected = (draw.itemState & ODS_SELECTED) != 0;
    if (inverted != selected) InvertRect(draw.hDC, &draw.rcItem);
}

} // namespace

void drawEntry(const DRAWITEMSTRUCT* draw) {
    if ((draw->itemAction & ODA_DRAWENTIRE) != 0 && draw->itemID >= 0) drawListedEntry(*draw);
    if ((draw->itemAction & ODA_SELECT) != 0) matchInversionToSelection(*draw);
}

LPCSTR entrySizeText(const DirEntry& entry) {
    return formatBytes(entry.size, sizeIsLowerBound(entry));
}

void formatEntryDate(WORD date, LPSTR text) {
    int year = ((date >> 9) + 80) % 100;
    int month = (date >> 5) & 0x0F;
    int day = date & 0x1F;
    int first = month;
    int second = day;
    int third = year;
    if (localeSettings.iDate == 1) {
        first = day;
        second = month;
    } else if (localeSettings.iDate == 2) {
        first = year;
        second = month;
        third = day;
    }
    const char* separator = localeSettings.sDate;
    wsprintf(text, "%2d%s%02d%s%02d   ", first, separator, second, separator, third);
}

void formatEntryTime(WORD time, LPSTR text) {
    int hours = time >> 11;
    int minutes = (time >> 5) & 0x3F;
    if (localeSettings.iTime == 1) {
        wsprintf(text, "%2d%s%02d ", hours, localeSettings.sTime, minutes);
        return;
    }
    int clockHours = hours % 12 != 0 ? hours % 12 : 12;
    LPCSTR suffix = hours < 12 ? localeSettings.s1159 : localeSettings.s2359;
    wsprintf(text, "%2d%s%02d %s", clockHours, localeSettings.sTime, minutes, suffix);
}

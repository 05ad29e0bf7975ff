/*
 * Builds and maintains what list windows have in common: a subclassed list box, three local memory
 * blocks held in window words, and a header strip of totals. createListBox and allocateListBlocks
 * fill the window words that other functions read back, so they must run first. A refresh measures
 * columns with leastColumnWidths and widenColumn and stores them with writeColumns. A new
 * selection goes through updateSelectionTotals, which recounts into the same ListHeader that
 * drawListTotals paints from.
 */
#include "dirwin/list_window.h"

#include "base/app_settings.h"
#include "base/app_windows.h"
#include "base/frame_objects.h"
#include "base/locale.h"
#include "dirwin/entry_drawing.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <algorithm>

namespace {

// --- Creation ----------------------------------------------------------------------------------

HLOCAL allocateBlock(UINT flags, UINT bytes, bool* failed) {
    // After one failure the later calls allocate nothing and give 0, so the caller can test one
    // flag at the end.
    HLOCAL block = *failed ? 0 : LocalAlloc(flags, bytes);
    if (block == 0) *failed = true;
    return block;
}

void freeBlock(HLOCAL block) {
    if (block != 0) LocalFree(block);
}

// --- Header texts ------------------------------------------------------------------------------

// At the current position, which moves on past the text.
void drawText(HDC dc, LPCSTR text) {
    // TextOut ignores the coordinates 0, 0 because drawListTotals has set TA_UPDATECP.
    TextOut(dc, 0, 0, text, lstrlen(text));
}

void drawCountAndBytes(HDC dc, DWORD count, LPCSTR countText, std::uint64_t bytes, bool lowerBound,
                       LPCSTR bytesText) {
    // Each number is drawn before the next is formatted, since a formatted text lasts only until
    // then.
    drawText(dc, formatNumber(count));
    drawText(dc, countText);
    drawText(dc, formatBytes(bytes, lowerBound));
    drawText(dc, bytesText);
}

// --- Selection totals --------------------------------------------------------------------------

void showNoIndexArray() {
    MessageBox(hwndFrame, "Unable to calculate bytes selected.  Out of Global Heap", nullptr,
               MB_SYSTEMMODAL | MB_ICONHAND);
}

// Adds the sizes of the selected entries to the header's selected bytes; the list box writes
// their indices into a global block of one 32-bit index each. FALSE when that block cannot be
// had.
BOOL addSelectedSizes(HWND listBox, const DirEntry* table, ListHeader* header) {
    HGLOBAL block = GlobalAlloc(GHND, header->selectedCount * sizeof(int));
    auto* indices = block != 0 ? static_cast<int*>(GlobalLock(block)) : nullptr;
    if (indices == nullptr) {
        if (block != 0) GlobalFree(block);
        return FALSE;
    }
    auto filled = SendMessage(listBox, LB_GETSELITEMS, header->selectedCount,
                              reinterpret_cast<LPARAM>(indices));
    // LB_GETSELITEMS answers a negative number on an error, and the loop body then never runs.
    for (LRESULT i = 0; i < filled; ++i) {
        // An index past the table is an item the last scan did not make: it weighs nothing.
        auto index = static_cast<DWORD>(indices[i]);
        if (index < header->count) {
            addEntrySize(table[index], &header->selectedBytes, &header->selectedIsLowerBound);
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return TRUE;
}

} // namespace

HWND createListBox(HWND window, DWORD style) {
    HWND listBox = CreateWindow("listbox", "", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, window, static_cast<HMENU>(LIST_BOX_ID),
                                instanceHandle, nullptr);
    // The old procedure is saved before the next line replaces it; the other way round LISTBOXPROC
    // would be kept as its own predecessor and call itself.
    SetWindowLong(window, GWL_LIST_BOX_PROC, GetWindowLong(listBox, GWL_WNDPROC));
    SetWindowLong(listBox, GWL_WNDPROC, static_cast<LONG>(listBoxProcInstance));
    SetClassWord(listBox, GCW_HCURSOR, arrowCursor);
    SetWindowWord(window, GWW_LIST_BOX, listBox);
    return listBox;
}

BOOL allocateListBlocks(HWND window, UINT poolSize) {
    bool failed = false;
    HLOCAL table = allocateBlock(LMEM_MOVEABLE, ENTRY_TABLE_STEP, &failed);
    HLOCAL pool = allocateBlock(LMEM_MOVEABLE, poolSize, &failed);
    // Zeroed, so that a window whose first listing fails paints no totals of its own.
    HLOCAL header = allocateBlock(LHND, sizeof(ListHeader), &failed);
    if (failed) {
        // The header needs no freeing: it is allocated last, so any failure leaves it 0.
        freeBlock(table);
        freeBlock(pool);
        return FALSE;
    }
    SetWindowWord(window, GWW_ENTRY_TABLE, table);
    SetWindowWord(window, GWW_NAME_POOL, pool);
    SetWindowWord(window, GWW_LIST_HEADER, header);
    return TRUE;
}

void freeListBlocks(HWND window) {
    for (int word : {GWW_ENTRY_TABLE, GWW_NAME_POOL, GWW_LIST_HEADER}) {
        freeBlock(GetWindowWord(window, word));
        // Cleared, so that a second call finds 0 and frees nothing twice.
        SetWindowWord(window, word, 0);
    }
}

ColumnWidths leastColumnWidths() {
    return {static_cast<WORD>(12 * charWidth), static_cast<WORD>(9 * charWidth),
            static_cast<WORD>(19 * charWidth)};
}

// With charWidth 8, a text 100 pixels wide widens a column of 96 to 108, while one of 80 needs 88
// and leaves it at 96.
void widenColumn(WORD* width, DWORD extent) {
    auto measured = static_cast<WORD>(LOWORD(extent) + charWidth);
    if (measured > *width) *width = measured;
}

// With a picture of 20 and widths 96, 72 and 152, an item is 340 pixels across with size and date
// shown, and 188 with the size alone.
WORD itemWidth(const ColumnWidths& widths, WORD viewFlags) {
    return static_cast<WORD>(bitmapWidth + widths.name +
                             ((viewFlags & VIEW_SIZE) != 0 ? widths.size : 0) +
                             ((viewFlags & VIEW_DATE) != 0 ? widths.date : 0));
}

// Leaves count, totalBytes and totalIsLowerBound alone, so the refresh has to set those itself.
void writeColumns(ListHeader* header, const ColumnWidths& widths) {
    header->selectedCount = 0;
    header->selectedBytes = 0;
    header->selectedIsLowerBound = false;
    header->viewFlags = appSettings.viewFlags;
    header->nameWidth = widths.name;
    header->sizeWidth = widths.size;
    header->dateWidth = widths.date;
    header->columnWidth = itemWidth(widths, appSettings.viewFlags);
    header->itemHeight = static_cast<WORD>(lineHeight);
    header->notListed = 0;
}

RECT headerStrip(HWND window) {
    RECT strip;
    GetClientRect(window, &strip);
    strip.bottom = lineHeight;
    return strip;
}

void placeListBox(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The extra pixel is the row of the black rule: with lineHeight 16 the rule lies at 16 and the
    // list starts at 17, so a client area 200 high leaves it 183. A client area too low for both
    // gives the list height 0.
    int top = client.top + lineHeight + 1;
    MoveWindow(listBoxOf(window), client.left, top, client.right - client.left,
               std::max(0, client.bottom - top), TRUE);
}

void drawListTotals(HDC dc, const ListHeader& header, LPCSTR emptyText) {
    // TA_UPDATECP makes each text move the current position; it stays set in dc on return.
    SetTextAlign(dc, TA_UPDATECP);
    MoveTo(dc, charWidth, 1);
    if (header.count != 0) {
        drawCountAndBytes(dc, header.count, " Entries - ", header.totalBytes,
                          header.totalIsLowerBound, " Bytes   ");
    } else if (emptyText != nullptr) {
        drawText(dc, emptyText);
    }
    if (header.selectedCount != 0) {
        drawCountAndBytes(dc, header.selectedCount, " Selected - ", header.selectedBytes,
                          header.selectedIsLowerBound, " Bytes");
    }
}

// Drawn where nothing shows, into a memory context's one-pixel bitmap: the current position
// ends past the last text.
int listTotalsWidth(const ListHeader& header) {
    HDC dc = CreateCompatibleDC(0);
    drawListTotals(dc, header, nullptr);
    // MoveTo answers the position before the move, with x in the low word. Without entries or
    // selection that is still charWidth.
    int end = LOWORD(MoveTo(dc, 0, 0));
    DeleteDC(dc);
    return end;
}

void drawHeaderRule(HDC dc, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ previous = SelectObject(dc, blackPen);
    MoveTo(dc, client.left, lineHeight);
    LineTo(dc, client.right, lineHeight);
    SelectObject(dc, previous);
}

void updateSelectionTotals(HWND window) {
    HLOCAL tableBlock = entryTableOf(window);
    HLOCAL headerBlock = listHeaderOf(window);
    auto* table = static_cast<DirEntry*>(LocalLock(tableBlock));
    auto* header = static_cast<ListHeader*>(LocalLock(headerBlock));
    bool counted = table != nullptr && header != nullptr;
    bool sizesAdded = true;
    if (counted) {
        HWND listBox = listBoxOf(window);
        LRESULT selected = SendMessage(listBox, LB_GETSELCOUNT, 0, 0);
        header->selectedCount = static_cast<DWORD>(std::max<LRESULT>(selected, 0));
        header->selectedBytes = 0;
        header->selectedIsLowerBound = false;
        if (header->selectedCount != 0) sizesAdded = addSelectedSizes(listBox, table, header);
    }
    // Unlocked before showNoIndexArray can open its message box, so the blocks are not held locked
    // while it waits.
    if (table != nullptr) LocalUnlock(tableBlock);
    if (header != nullptr) LocalUnlock(headerBlock);
    if (!counted) return;
    // The count stands even so; only the bytes stay 0.
    if (!sizesAdded) showNoIndexArray();
    RECT strip = headerStrip(window);
    // Erasing the strip removes the rest of a longer text when the new totals are shorter.
    InvalidateRect(window, &strip, TRUE);
}

LRESULT ownerDrawItem(UINT message, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(lineHeight);
        return 0;
    }
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // A draw request from a control with a lower id is answered without drawing.
    if (draw->CtlID >= LIST_BOX_ID) drawEntry(draw);
    return 0;
}

void trackActivation(HWND window, BOOL activated) {
    noteActiveChild(activated ? window : 0, activated ? listBoxOf(window) : 0);
}

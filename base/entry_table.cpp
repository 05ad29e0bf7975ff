#include "base/entry_table.h"

#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>

char* namePoolBase;
char* namePoolWritePos;

HWND listBoxOf(HWND listWindow) {
    return GetWindowWord(listWindow, GWW_LIST_BOX);
}
HLOCAL entryTableOf(HWND listWindow) {
    return GetWindowWord(listWindow, GWW_ENTRY_TABLE);
}
HLOCAL namePoolOf(HWND listWindow) {
    return GetWindowWord(listWindow, GWW_NAME_POOL);
}
HLOCAL listHeaderOf(HWND listWindow) {
    return GetWindowWord(listWindow, GWW_LIST_HEADER);
}

BOOL growEntryTable(HLOCAL tableBlock, DirEntry** table, UINT* capacity) {
    LocalUnlock(tableBlock);
    *table = nullptr;
    if (LocalReAlloc(tableBlock, *capacity + ENTRY_TABLE_STEP, LMEM_MOVEABLE) == 0) return FALSE;
    *table = static_cast<DirEntry*>(LocalLock(tableBlock));
    if (*table == nullptr) return FALSE;
    *capacity = LocalSize(tableBlock);
    return TRUE;
}

namespace {

// The write position after the pool moved: just past the marker, which becomes NUL again.
// Only names lie before the marker, so the first one found from a name's start on is it.
void findMarker(UINT capacity, DWORD from) {
    if (from >= capacity) return;
    auto* marker =
        static_cast<char*>(std::memchr(namePoolBase + from, NAME_POOL_MARKER, capacity - from));
    if (marker == nullptr) return;
    *marker = '\0';
    namePoolWritePos = marker + 1;
}

// A failed growth leaves the last name ended by the marker: end it again, as the trash
// keeps its names across operations.
void undoMarker(HLOCAL poolBlock, UINT capacity, DWORD lastName) {
    namePoolBase = static_cast<char*>(LocalLock(poolBlock));
    if (namePoolBase == nullptr) return;
    findMarker(capacity, lastName);
    LocalUnlock(poolBlock);
    namePoolBase = nullptr;
}

} // namespace

BOOL growNamePool(HLOCAL poolBlock, UINT* capacity, DWORD lastName) {
    bool marked = namePoolWritePos > namePoolBase;
    if (marked) namePoolWritePos[-1] = NAME_POOL_MARKER;
    LocalUnlock(poolBlock);
    namePoolBase = nullptr;
    if (LocalReAlloc(poolBlock, *capacity + NAME_POOL_STEP, LMEM_MOVEABLE) == 0) {
        if (marked) undoMarker(poolBlock, *capacity, lastName);
        return FALSE;
    }
    namePoolBase = static_cast<char*>(LocalLock(poolBlock));
    if (namePoolBase == nullptr) return FALSE;
    *capacity = LocalSize(poolBlock);
    // Nothing written yet: the pool's bytes are not names, and writing starts at its start.
    namePoolWritePos = namePoolBase;
    if (marked) findMarker(*capacity, lastName);
    return TRUE;
}

BOOL beginAppend(EntryAppend* append, HLOCAL tableBlock, HLOCAL poolBlock) {
    *append = EntryAppend{};
    append->tableBlock = tableBlock;
    append->poolBlock = poolBlock;
    append->table = static_cast<DirEntry*>(LocalLock(tableBlock));
    if (append->table == nullptr) return FALSE;
    namePoolBase = static_cast<char*>(LocalLock(poolBlock));
    if (namePoolBase == nullptr) {
        endAppend(append);
        return FALSE;
    }
    append->poolLocked = true;
    append->tableCapacity = LocalSize(tableBlock);
    append->poolCapacity = LocalSize(poolBlock);
    namePoolWritePos = namePoolBase;
    return TRUE;
}

namespace {

// A name is stored with room to spare for the longest suffix and the terminator.
constexpr UINT NAME_ROOM_RESERVE = 15;

BOOL makeTableRoom(EntryAppend* append) {
    if ((append->count + 1U) * sizeof(DirEntry) <= append->tableCapacity) return TRUE;
    return growEntryTable(append->tableBlock, &append->table, &append->tableCapacity);
}

BOOL makePoolRoom(EntryAppend* append, UINT nameLength) {
    if (nameLength + append->bytesWritten + NAME_ROOM_RESERVE <= append->poolCapacity) {
        return TRUE;
    }
    append->poolLocked =
        growNamePool(append->poolBlock, &append->poolCapacity, append->lastName) != FALSE;
    return append->poolLocked ? TRUE : FALSE;
}

} // namespace

BOOL appendEntry(EntryAppend* append, DirEntry record, LPCSTR name, LPCSTR suffix) {
    UINT nameLength = static_cast<UINT>(lstrlen(name));
    if (append->count == MOST_ENTRIES || !makeTableRoom(append) ||
        !makePoolRoom(append, nameLength)) {
        return FALSE;
    }
    record.nameOffset = append->bytesWritten;
    append->lastName = append->bytesWritten;
    std::memcpy(append->table + append->count, &record, sizeof record);
    lstrcpy(namePoolWritePos, name);
    if (suffix != nullptr) lstrcat(namePoolWritePos, suffix);

    UINT stored = static_cast<UINT>(lstrlen(namePoolWritePos)) + 1;
    append->bytesWritten += stored;
    namePoolWritePos += stored;
    ++append->count;
    return TRUE;
}

void endAppend(EntryAppend* append) {
    if (append->table != nullptr) LocalUnlock(append->tableBlock);
    append->table = nullptr;
    if (append->poolLocked) LocalUnlock(append->poolBlock);
    append->poolLocked = false;
}

// The data of one list window (a directory window or the trash): the EntryTable of DirEntry
// records in list order, the NamePool of their names and the ListHeader of counts, totals
// and column widths. The three are moveable local blocks reached through the window words;
// each is locked only for the span of one operation, because unlocked blocks move.
#pragma once

#include <platform/types.h>

#include <cstdint>

// Extra window data of a list window class.
constexpr int GWW_LIST_BOX = 0;      // the list box, child id LIST_BOX_ID
constexpr int GWW_ENTRY_TABLE = 2;   // the EntryTable block
constexpr int GWW_NAME_POOL = 4;     // the NamePool block
constexpr int GWW_LIST_HEADER = 6;   // the ListHeader block
constexpr int GWL_LIST_BOX_PROC = 8; // the list box's own procedure, saved by its subclass
constexpr int LIST_WINDOW_EXTRA = 12;
constexpr int LIST_BOX_ID = 2000;

// Set in DirEntry::attributes beside the DOS attribute byte: the name's extension is one of
// the program extensions.
constexpr WORD ATTR_EXECUTABLE = 0x40;
// Set in DirEntry::attributes above the DOS attribute byte (whose sign extension is 0, as the
// search gives no byte from 0x80 up): the size is a lower bound, a directory tree that could
// not be counted whole.
constexpr WORD ATTR_SIZE_LOWER_BOUND = 0x0100;

// One listed file or directory. Records are packed and copied whole between windows.
#pragma pack(push, 1)
struct DirEntry {
    WORD attributes;    // DOS attribute byte, ATTR_EXECUTABLE and ATTR_SIZE_LOWER_BOUND
    WORD present;       // 1 while valid; the trash clears it for an entry that left it
    std::uint64_t size; // a file's bytes; a directory's tree total, or 0 without tree sizes
    WORD date;          // DOS date of last change
    WORD time;          // DOS time of last change
    // From the start of the window's NamePool. 32 bits: the names of a directory of more
    // than about 5,000 entries pass 64 KB.
    DWORD nameOffset;
};
#pragma pack(pop)

// The EntryTable starts with room for 128 records and grows by 128 records.
constexpr UINT ENTRY_TABLE_RECORDS_STEP = 128;
constexpr UINT ENTRY_TABLE_STEP = ENTRY_TABLE_RECORDS_STEP * sizeof(DirEntry);
// A directory window's NamePool starts with 1664 bytes, the trash's with 2816; every pool
// grows by 1664 bytes.
constexpr UINT NAME_POOL_SIZE = 1664;
constexpr UINT TRASH_NAME_POOL_SIZE = 2816;
constexpr UINT NAME_POOL_STEP = 1664;
// Counts are 32-bit and list indices signed 32-bit: a listing stops short of passing this.
constexpr DWORD MOST_ENTRIES = 0x7FFFFFFF;

// Marks the end of the last name written while the pool moves; no DOS name or path holds it.
constexpr char NAME_POOL_MARKER = ']';

enum NotListed : WORD {
    LISTED = 0,
    NOT_LISTED_NO_MEMORY = 1,  // the entries did not fit the tables: count is 0
    NOT_LISTED_UNREADABLE = 2, // the directory could not be read: only the way up is listed
};

struct ListHeader {
    DWORD count;              // records in the EntryTable, items in the list box
    std::uint64_t totalBytes; // sizes of all entries but the parent-directory entry
    DWORD selectedCount;      // 0 after every scan
    std::uint64_t selectedBytes;
    // The totals hold a size that is a lower bound: they are lower bounds too.
    bool totalIsLowerBound;
    bool selectedIsLowerBound;
    WORD viewFlags; // appSettings.viewFlags at the last scan: drawing uses this
    WORD nameWidth; // pixels
    WORD sizeWidth;
    WORD dateWidth;
    WORD columnWidth; // bitmapWidth + nameWidth (+ sizeWidth) (+ dateWidth): one item
    WORD itemHeight;  // text height + 4
    // Why the last scan listed nothing of the directory, or LISTED: the header line says so,
    // so that the list does not pass for an empty directory.
    WORD notListed;
};

inline bool sizeIsLowerBound(const DirEntry& entry) {
    return (entry.attributes & ATTR_SIZE_LOWER_BOUND) != 0;
}

// Adds the entry's size to a total, which is a lower bound from then on if the size is one.
inline void addEntrySize(const DirEntry& entry, std::uint64_t* bytes, bool* lowerBound) {
    *bytes += entry.size;
    if (sizeIsLowerBound(entry)) *lowerBound = true;
}

// The NamePool being written, and where the next name goes. Written by the appending and the
// growth below alone; valid only while that pool is locked during one scan.
extern char* namePoolBase;
extern char* namePoolWritePos;

// The blocks and the list box of a list window, from its window words.
HWND listBoxOf(HWND listWindow);
HLOCAL entryTableOf(HWND listWindow);
HLOCAL namePoolOf(HWND listWindow);
HLOCAL listHeaderOf(HWND listWindow);

// Grows the locked EntryTable by ENTRY_TABLE_STEP: unlocks it, reallocates it, locks it
// again and takes the new capacity from LocalSize. On failure the block keeps its records
// and is left unlocked, and *table is nullptr.
BOOL growEntryTable(HLOCAL tableBlock, DirEntry** table, UINT* capacity);

// Grows the locked NamePool by NAME_POOL_STEP and finds the write position again by the
// marker: the NUL ending the last name becomes NAME_POOL_MARKER before the pool moves, and
// the first marker in the moved pool from lastName on (the offset of the last name written,
// so that finding it costs that name, not the pool) is set back to NUL, with
// namePoolWritePos after it. namePoolBase and *capacity follow the move. On failure the pool
// keeps its bytes (its marker undone) and is left unlocked; namePoolBase is nullptr.
BOOL growNamePool(HLOCAL poolBlock, UINT* capacity, DWORD lastName);

// One scan's appending to a window's EntryTable and NamePool, both locked.
struct EntryAppend {
    HLOCAL tableBlock;
    HLOCAL poolBlock;
    DirEntry* table; // nullptr while the table is not locked
    bool poolLocked;
    UINT tableCapacity;
    UINT poolCapacity;
    DWORD count;
    DWORD bytesWritten; // of names in this scan
    DWORD lastName;     // the offset of the last name written
};

// Locks both blocks, capacities from LocalSize, and sets namePoolBase and namePoolWritePos
// to the start of the pool: a scan writes from there again. FALSE, with nothing left
// locked, when either block cannot be locked.
BOOL beginAppend(EntryAppend* append, HLOCAL tableBlock, HLOCAL poolBlock);

// Appends the record with its stored name, the name followed by a suffix of at most 14
// characters (or nullptr), growing the table and the pool first as needed; nameOffset is set
// here. FALSE when a block cannot grow or the count would pass MOST_ENTRIES; then nothing is
// appended.
BOOL appendEntry(EntryAppend* append, DirEntry record, LPCSTR name, LPCSTR suffix);

// Unlocks whichever of the two blocks is still locked.
void endAppend(EntryAppend* append);

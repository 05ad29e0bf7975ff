#include "trash/trash_list.h"

#include "base/app_settings.h"
#include "base/command_ids.h"
#include "base/entry_table.h"
#include "base/memory_messages.h"
#include "base/operation_progress.h"
#include "dirwin/entry_drawing.h"
#include "dirwin/entry_sort.h"
#include "dirwin/list_refresh.h"
#include "dirwin/list_window.h"
#include "dirwin/tree_size.h"
#include "fileops/deletion.h"
#include "fileops/trashed_paths.h"

#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/dos.h>
#include <platform/gdi.h>
#include <platform/memory.h>
#include <platform/text.h>
#include <platform/user.h>

#include <cstring>
#include <span>
#include <string>

namespace {

// --- Collecting a drop -------------------------------------------------------------------------

// The trash's blocks while records are appended, their capacities, and where the next name
// goes.
struct TrashAppend {
    TrashBlocks blocks;
    UINT tableCapacity;
    UINT poolCapacity;
    DWORD namePosition;
};

// Right after the highest-placed name of the table: once the table has been sorted, its last
// record need not hold the last name, and names of records compacted away may lie above.
DWORD nextNamePosition(const TrashBlocks& blocks) {
    DWORD position = 0;
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        DWORD end =
            blocks.table[i].nameOffset + static_cast<DWORD>(lstrlen(trashPathOf(blocks, i))) + 1;
        if (end > position) position = end;
    }
    return position;
}

BOOL beginTrashAppend(HWND trash, TrashAppend* append) {
    if (!lockTrash(trash, &append->blocks)) return FALSE;
    bringTrashIndexInStep(append->blocks);
    append->tableCapacity = LocalSize(entryTableOf(trash));
    append->poolCapacity = LocalSize(namePoolOf(trash));
    append->namePosition = nextNamePosition(append->blocks);
    return TRUE;
}

BOOL makeRecordRoom(TrashAppend* append) {
    if ((append->blocks.header->count + 1U) * sizeof(DirEntry) <= append->tableCapacity) {
        return TRUE;
    }
    return growEntryTable(entryTableOf(append->blocks.trash), &append->blocks.table,
                          &append->tableCapacity);
}

// The trash knows its next name's place as an offset, so the moved pool needs no marker to
// find it again: its names keep their offsets.
BOOL growTrashPool(TrashAppend* append) {
    HLOCAL poolBlock = namePoolOf(append->blocks.trash);
    LocalUnlock(poolBlock);
    append->blocks.pool = nullptr;
    if (LocalReAlloc(poolBlock, append->poolCapacity + NAME_POOL_STEP, LMEM_MOVEABLE) == 0) {
        return FALSE;
    }
    append->blocks.pool = static_cast<char*>(LocalLock(poolBlock));
    append->poolCapacity = LocalSize(poolBlock);
    return append->blocks.pool != nullptr ? TRUE : FALSE;
}

BOOL makeNameRoom(TrashAppend* append, DWORD length) {
    while (append->namePosition + length > append->poolCapacity) {
        if (!growTrashPool(append)) return FALSE;
    }
    return TRUE;
}

// FALSE when the table or the pool cannot grow: then nothing of the item is added.
BOOL appendToTrash(TrashAppend* append, const DirEntry& source, LPCSTR path) {
    ListHeader* header = append->blocks.header;
    auto length = static_cast<DWORD>(lstrlen(path)) + 1;
    if (header->count == MOST_ENTRIES || !makeRecordRoom(append) || !makeNameRoom(append, length)) {
        return FALSE;
    }
    DirEntry record = source;
    record.present = 1;
    record.nameOffset = append->namePosition;
    append->blocks.table[header->count] = record;
    std::memcpy(append->blocks.pool + append->namePosition, path, length);
    append->namePosition += length;
    ++header->count;
    addEntrySize(record, &header->totalBytes, &header->totalIsLowerBound);
    addToTrashIndex(path);
    return TRUE;
}

std::int16_t collectEntries(HWND trash, std::span<const DroppedEntry> entries) {
    TrashAppend append;
    if (!beginTrashAppend(trash, &append)) {
        showCannotLock();
        return -1;
    }
    bool full = false;
    for (std::size_t i = 0; i < entries.size() && !full; ++i) {
        full = !appendToTrash(&append, entries[i].record, entries[i].path.c_str());
    }
    unlockTrash(&append.blocks);
    // The header, or the icon, shows the new count; the list is refilled by the next refresh.
    InvalidateRect(trash, nullptr, TRUE);
    if (!full) return 0;
    showOutOfLocalHeap();
    return -1;
}

// --- Automatic disposal ------------------------------------------------------------------------

std::int16_t disposeOfEntries(std::span<const DroppedEntry> entries,
                              OperationQuestions* questions) {
    std::int16_t result = OP_DONE;
    for (const DroppedEntry& entry : entries) {
        OpResult deleted = confirmAndDelete(entry.path.c_str(), CONFIRM_DELETE, questions);
        if (deleted != OP_DONE && deleted != OP_DECLINED && deleted != OP_DECLINED_DIR) return -1;
        result = deleted;
    }
    return result;
}

// --- Measuring ---------------------------------------------------------------------------------

// The width of a path as it is drawn: in the Windows character set.
DWORD shownWidth(HDC dc, LPCSTR path) {
    std::string shown(path);
    OemToAnsi(shown.c_str(), shown.data());
    return GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size()));
}

// The columns fit every path and size; the header takes them with the view they were
// measured for.
void layOutColumns(const TrashBlocks& blocks) {
    ColumnWidths widths = leastColumnWidths();
    HDC dc = GetDC(blocks.trash);
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        widenColumn(&widths.name, shownWidth(dc, trashPathOf(blocks, i)));
        LPCSTR size = entrySizeText(blocks.table[i]);
        widenColumn(&widths.size, GetTextExtent(dc, size, lstrlen(size)));
    }
    ReleaseDC(blocks.trash, dc);
    writeColumns(blocks.header, widths);
}

} // namespace

// --- The operations ----------------------------------------------------------------------------

std::int16_t dropOnTrash(HWND trash, std::span<const DroppedEntry> entries,
                         OperationQuestions* questions) {
    return appSettings.autoDisposal != 0 ? disposeOfEntries(entries, questions)
                                         : collectEntries(trash, entries);
}

namespace {

bool deleteRecordsInTurn(const TrashBlocks& blocks) {
    OperationQuestions questions = questionsOfSettings();
    // The paths are handed on from the locked pool: nothing grows the blocks while a question
    // is open, and the deletions only mark records gone.
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        OpResult deleted = confirmAndDelete(trashPathOf(blocks, i), CONFIRM_DELETE, &questions);
        if (deleted == OP_DONE) {
            markTrashRecordGone(&blocks.table[i]);
        } else if (deleted == OP_STOPPED) {
            return true;
        } else if (deleted == OP_CANCELLED || deleted == OP_FAILED) {
            return false;
        }
    }
    return false;
}

// The entries the emptying will meet, for its progress: each record's file, or directory with
// its tree.
OperationPlan planOfRecords(const TrashBlocks& blocks) {
    TreeCensus census{};
    census.complete = true;
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        LPCSTR path = trashPathOf(blocks, i);
        DosFileStatus status;
        if (!DosGetFileStatus(path, &status)) continue;
        ++census.entries;
        if ((status.attrib & DOS_ATTR_DIRECTORY) != 0) countTree(path, &census, true);
    }
    return {census.entries, 0};
}

// Deletes the records' paths in table order, each after the question of the policy; the
// records deleted (or already gone) are marked gone. A record that stays, the user told why
// and going on, stays in the trash. Answers whether the user, told of an entry that would not
// go, stopped there. A Cancel of the long operation keeps the record at hand and those after
// it, as the answer Cancel does.
bool deleteRecords(const TrashBlocks& blocks) {
    beginLongOperation(OperationKind::Delete, planOfRecords(blocks));
    bool stopped = deleteRecordsInTurn(blocks);
    endLongOperation();
    return stopped;
}

// emptyTrash, telling whether the user stopped at an entry that would not go.
DWORD emptyTrashTelling(HWND trash, bool* stoppedAtFailure) {
    *stoppedAtFailure = false;
    TrashBlocks blocks;
    if (!lockTrash(trash, &blocks)) {
        showCannotLock();
        return MOST_ENTRIES;
    }
    *stoppedAtFailure = deleteRecords(blocks);
    blocks.header->selectedCount = 0;
    blocks.header->selectedBytes = 0;
    unlockTrash(&blocks);

    if (appSettings.trashDirty != 0) {
        compactTrash(trash);
        refreshList(trash, nullptr);
    }
    DWORD left = 0;
    return readTrashCount(trash, &left) ? left : MOST_ENTRIES;
}

} // namespace

DWORD emptyTrash(HWND trash) {
    bool stoppedAtFailure = false;
    return emptyTrashTelling(trash, &stoppedAtFailure);
}

void compactTrash(HWND trash) {
    TrashBlocks blocks;
    if (!lockTrash(trash, &blocks)) return;
    bringTrashIndexInStep(blocks);
    DWORD kept = 0;
    std::uint64_t keptBytes = 0;
    bool keptLowerBound = false;
    for (DWORD i = 0; i < blocks.header->count; ++i) {
        DirEntry record = blocks.table[i];
        if (record.present == 0) {
            removeFromTrashIndex(trashPathOf(blocks, i));
            continue;
        }
        blocks.table[kept++] = record;
        addEntrySize(record, &keptBytes, &keptLowerBound);
    }
    blocks.header->count = kept;
    blocks.header->totalBytes = keptBytes;
    blocks.header->totalIsLowerBound = keptLowerBound;
    unlockTrash(&blocks);
}

int refreshTrash(HWND trash) {
    TrashBlocks blocks;
    if (!lockTrash(trash, &blocks)) {
        showCannotLock();
        return 0;
    }
    HWND listBox = listBoxOf(trash);
    SendMessage(listBox, WM_SETREDRAW, FALSE, 0);
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    DWORD count = blocks.header->count;
    sortEntries(blocks.table, count, blocks.pool);
    layOutColumns(blocks);
    SendMessage(listBox, LB_SETCOLUMNWIDTH, blocks.header->columnWidth, 0);
    unlockTrash(&blocks);

    SendMessage(listBox, LB_INITSTORAGE, count, 0);
    for (DWORD i = 0; i < count; ++i) {
        SendMessage(listBox, LB_INSERTSTRING, i, static_cast<LPARAM>(trash));
    }
    SendMessage(listBox, WM_SETREDRAW, TRUE, 0);
    if (count == 0) ShowWindow(trash, SW_SHOWMINNOACTIVE);
    InvalidateRect(trash, nullptr, TRUE);
    clearTrashDirty();
    return 1;
}

BOOL queryCloseTrash(HWND trash) {
    DWORD count = 0;
    // A trash whose blocks cannot be read has nothing it could delete.
    if (!readTrashCount(trash, &count) || count == 0) return TRUE;
    int answer = IDYES;
    if (appSettings.confirmPolicy != CMD_CONFIRM_NONE) {
        answer = MessageBox(trash, "Do you want to delete the items in the trash?", "Tralo",
                            MB_ICONQUESTION | MB_YESNOCANCEL);
    }
    if (answer == IDYES) {
        // Whatever stays in the trash stays on the disk; only where the user stopped at an
        // entry that would not go does the program stay, the trash showing what is left.
        bool stoppedAtFailure = false;
        emptyTrashTelling(trash, &stoppedAtFailure);
        return stoppedAtFailure ? FALSE : TRUE;
    }
    return answer == IDNO ? TRUE : FALSE;
}

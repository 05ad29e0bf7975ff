/*
 * Adds up the bytes below a directory. treeSize uses the host's count when the trash holds nothing
 * below the path, and otherwise walks the tree with countTree, which then leaves trashed entries
 * out. countTree calls itself for each directory and gathers everything in one TreeCensus; it only
 * ever clears complete, so the caller must set it first.
 */
#include "dirwin/tree_size.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "base/memory_messages.h"
#include "fileops/dos_paths.h"
#include "fileops/trashed_paths.h"

#include <platform/dos.h>
#include <platform/text.h>

#include <algorithm>
#include <cstring>

namespace {

void copyPath(char (&kept)[PROGRESS_PATH_SIZE], LPCSTR path) {
    auto length = std::min<std::size_t>(std::strlen(path), PROGRESS_PATH_SIZE - 1);
    std::memcpy(kept, path, length);
    kept[length] = '\0';
}

// The first path met of its kind stays.
void keepPath(char (&kept)[PROGRESS_PATH_SIZE], LPCSTR path) {
    if (kept[0] == '\0') copyPath(kept, path);
}

void countFile(LPCSTR path, const DosFindData& found, TreeCensus* census) {
    census->bytes += found.size;
    // A hugeFileSize of 0 turns this test off.
    if (census->hugeFileSize > 0 && found.size >= census->hugeFileSize) {
        keepPath(census->hugeFile, path);
    }
}

void noteDepth(LPCSTR path, int length, TreeCensus* census) {
    // Among paths of equal length the first one met stays.
    if (length <= census->deepestLength) return;
    census->deepestLength = length;
    copyPath(census->deepest, path);
}

} // namespace

void countTree(LPCSTR path, TreeCensus* census, bool trashed) {
    int length = lstrlen(path);
    LocalBuffer search;
    if (!allocateLocalBuffer(&search, static_cast<UINT>(length) + NAME_ROOM, showOutOfLocalHeap)) {
        census->complete = false;
        return;
    }
    LPSTR buffer = search.text;
    lstrcpy(buffer, path);
    lstrcat(buffer, "\\*.*");
    // For "C:\A" the buffer holds "C:\A\*.*" and the name slot is index 5, where each found name
    // replaces the pattern. The path must come without a trailing backslash, as one is added.
    LPSTR nameSlot = buffer + length + 1;

    DosFindData found{};
    int answer = DosFindFirst(buffer, SEARCH_ATTRIBUTES, &found);
    for (; answer == 0; answer = DosFindNext(&found)) {
        // Following "." or ".." would recurse without end.
        if (isDotEntry(found.name)) continue;
        lstrcpy(nameSlot, found.name);
        if (!trashed && isInTrash(hwndTrash, buffer)) continue;
        ++census->entries;
        noteDepth(buffer, static_cast<int>(nameSlot - buffer) + lstrlen(found.name), census);
        if ((found.attrib & DOS_ATTR_DIRECTORY) != 0) {
            // The level below copies this path into a buffer of its own and has its own found, so
            // the search here goes on undisturbed afterwards.
            countTree(buffer, census, trashed);
        } else {
            countFile(buffer, found, census);
        }
    }
    // Only "no more files" says that nothing more is there.
    if (answer != DOS_ERROR_NO_MORE_FILES) {
        census->complete = false;
        keepPath(census->unlisted, path);
    }
    freeLocalBuffer(&search);
}

TreeSize treeSize(LPCSTR path) {
    // Nothing below to leave out: the host's count needs no DOS names.
    if (!trashHoldsBelow(hwndTrash, path)) {
        DosTreeBytes total{};
        if (DosSumTree(path, &total) != 0) return {0, false};
        return {total.bytes, total.complete};
    }
    TreeCensus census{};
    census.complete = true;
    countTree(path, &census, false);
    return {census.bytes, census.complete};
}

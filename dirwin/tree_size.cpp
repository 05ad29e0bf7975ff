#include "dirwin/tree_size.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "base/memory_messages.h"
#include "fileops/dos_paths.h"
#include "fileops/trashed_paths.h"

#include <platform/dos.h>
#include <platform/text.h>

TreeSize treeSize(LPCSTR path) {
    int length = lstrlen(path);
    LocalBuffer search;
    if (!allocateLocalBuffer(&search, static_cast<UINT>(length) + NAME_ROOM, showOutOfLocalHeap)) {
        return {0, false};
    }
    LPSTR buffer = search.text;
    lstrcpy(buffer, path);
    lstrcat(buffer, "\\*.*");
    LPSTR nameSlot = buffer + length + 1;

    TreeSize size{0, true};
    DosFindData found{};
    int answer = DosFindFirst(buffer, SEARCH_ATTRIBUTES, &found);
    for (; answer == 0; answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(nameSlot, found.name);
        if (isInTrash(hwndTrash, buffer)) continue;
        bool directory = (found.attrib & DOS_ATTR_DIRECTORY) != 0;
        TreeSize entry = directory ? treeSize(buffer) : TreeSize{found.size, true};
        size.bytes += entry.bytes;
        size.complete = size.complete && entry.complete;
    }
    // Only "no more files" says that nothing more is there.
    if (answer != DOS_ERROR_NO_MORE_FILES) size.complete = false;
    freeLocalBuffer(&search);
    return size;
}

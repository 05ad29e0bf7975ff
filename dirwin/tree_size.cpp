#include "dirwin/tree_size.h"

#include "base/app_windows.h"
#include "base/local_buffer.h"
#include "base/memory_messages.h"
#include "fileops/dos_paths.h"
#include "fileops/trashed_paths.h"

#include <platform/dos.h>
#include <platform/text.h>

std::uint64_t treeSize(LPCSTR path) {
    int length = lstrlen(path);
    LocalBuffer search;
    if (!allocateLocalBuffer(&search, static_cast<UINT>(length) + NAME_ROOM, showOutOfLocalHeap)) {
        return 0;
    }
    LPSTR buffer = search.text;
    lstrcpy(buffer, path);
    lstrcat(buffer, "\\*.*");
    LPSTR nameSlot = buffer + length + 1;

    std::uint64_t total = 0;
    DosFindData found{};
    for (int answer = DosFindFirst(buffer, SEARCH_ATTRIBUTES, &found); answer == 0;
         answer = DosFindNext(&found)) {
        if (isDotEntry(found.name)) continue;
        lstrcpy(nameSlot, found.name);
        if (isInTrash(hwndTrash, buffer)) continue;
        total += (found.attrib & DOS_ATTR_DIRECTORY) != 0 ? treeSize(buffer) : found.size;
    }
    freeLocalBuffer(&search);
    return total;
}

/*
 * Marks a deleted path's records gone in the trash window hwndTrash.
 */
#include "fileops/trash_notice.h"

#include "base/app_windows.h"
#include "fileops/trashed_paths.h"

void noteGoneFromDisk(LPCSTR path) {
    markTrashEntryGone(hwndTrash, path);
}

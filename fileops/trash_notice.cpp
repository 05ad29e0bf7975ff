#include "fileops/trash_notice.h"

#include "base/app_windows.h"
#include "trash/trash_list.h"

void noteGoneFromDisk(LPCSTR path) {
    markTrashEntryGone(hwndTrash, path);
}

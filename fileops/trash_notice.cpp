#include "fileops/trash_notice.h"

// TODO(trash list): call markTrashEntryGone(hwndTrash, path) from trash/trash_list.h here
// once the trash list exists; until then no trash entry can be listed.
void noteGoneFromDisk(LPCSTR path) {
    static_cast<void>(path);
}

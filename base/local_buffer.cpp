#include "base/local_buffer.h"

#include "base/app_windows.h"

#include <platform/dialog.h>
#include <platform/memory.h>

BOOL allocateLocalBuffer(LocalBuffer* buffer, UINT bytes) {
    buffer->block = LocalAlloc(LMEM_FIXED, bytes);
    buffer->text = nullptr;
    if (buffer->block == 0) {
        MessageBox(hwndFrame, "Out of Local Heap!", "Tralo", MB_SYSTEMMODAL | MB_ICONHAND);
        return FALSE;
    }
    buffer->text = static_cast<LPSTR>(LocalLock(buffer->block));
    if (buffer->text == nullptr) {
        LocalFree(buffer->block);
        buffer->block = 0;
        MessageBox(hwndFrame, "Unable to lock memory", nullptr, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void freeLocalBuffer(LocalBuffer* buffer) {
    LocalUnlock(buffer->block);
    LocalFree(buffer->block);
    buffer->block = 0;
    buffer->text = nullptr;
}

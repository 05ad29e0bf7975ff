/*
 * Reports memory failures in message boxes owned by the frame, each holding its caller until the
 * user answers. The texts are constants, so a report needs no working buffer when the heap is
 * exhausted.
 */
#include "base/memory_messages.h"

#include "base/app_windows.h"

#include <platform/dialog.h>

namespace {

constexpr LPCSTR OUT_OF_LOCAL_HEAP = "Out of Local Heap!";
constexpr LPCSTR CANNOT_LOCK = "Unable to lock memory";

} // namespace

void showOutOfLocalHeap() {
    MessageBox(hwndFrame, OUT_OF_LOCAL_HEAP, "Tralo", MB_SYSTEMMODAL | MB_ICONHAND);
}

void showOutOfLocalHeapForWindow() {
    MessageBox(hwndFrame, OUT_OF_LOCAL_HEAP, "Tralo", MB_ICONHAND);
}

// A null caption makes MessageBox show its default title, "Error".
void showCannotLock() {
    MessageBox(hwndFrame, CANNOT_LOCK, nullptr, MB_ICONEXCLAMATION);
}

void showCannotLockForPainting() {
    MessageBox(hwndFrame, CANNOT_LOCK, "Tralo", MB_ICONHAND);
}

void showOutOfGlobalMemory() {
    MessageBox(hwndFrame, "Out of global memory", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}

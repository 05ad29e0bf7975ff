// The boxes that tell the user that memory ran out, each text with its one style. The
// messages of one operation alone ("Unable to redisplay list.  Not enough local heap", ...)
// stay with that operation.
#pragma once

// "Out of Local Heap!" under the caption "Tralo", system-modal with the stop icon.
void showOutOfLocalHeap();

// The same for a window that is made all the same without its blocks or its table, with the
// stop icon alone.
void showOutOfLocalHeapForWindow();

// "Unable to lock memory", without a caption of its own, with the exclamation icon.
void showCannotLock();

// The same while the Disk Free Space window paints: under the caption "Tralo", with the stop
// icon.
void showCannotLockForPainting();

// "Out of global memory", without a caption of its own, system-modal with the stop icon.
void showOutOfGlobalMemory();

// How a rename or a file copy reads the answer of clearing its destination
// (confirmAndDelete with CONFIRM_OVERWRITE).
#pragma once

#include "fileops/op_result.h"

// A No for a file or for a directory is one No to the caller; anything but Yes, No and a
// failure (Cancel, Escape) stops the batch.
inline OpResult resultOfClearing(OpResult cleared) {
    switch (cleared) {
    case OP_DONE:
    case OP_FAILED:
        return cleared;
    case OP_DECLINED:
    case OP_DECLINED_DIR:
        return OP_DECLINED;
    default:
        return OP_CANCELLED;
    }
}

/*
 * Keeps one mode value for the whole process: SetErrorMode swaps it and answers the previous one.
 */
#include "kernel/error_mode.h"

#include <platform/program.h>

namespace {
UINT errorMode = 0;
} // namespace

UINT SetErrorMode(UINT mode) {
    UINT previous = errorMode;
    errorMode = mode;
    return previous;
}

namespace kernel {
UINT currentErrorMode() {
    return errorMode;
}
} // namespace kernel

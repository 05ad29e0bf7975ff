// The critical-error mode the program set with SetErrorMode, for the DOS layer: with
// SEM_FAILCRITICALERRORS a drive that is not ready fails the call instead of asking.
#pragma once

#include <platform/types.h>

namespace kernel {
UINT currentErrorMode();
} // namespace kernel

// Procedure instances: 32-bit numbers standing for procedures, so that a procedure fits a
// window long as it did on the original system.
#pragma once

#include <platform/types.h>

namespace kernel {

// The one lasting instance of a procedure, made on first use: window classes register
// their procedures through it, so GetWindowLong can answer a number for any procedure.
FARPROC lastingProcInstance(WNDPROC procedure);

} // namespace kernel

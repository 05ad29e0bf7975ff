// File systems without the host's unnamed files, and kernels that name them only through
// /proc (file_testing.h).
#include <platform/file_testing.h>

#include "dos/host_files.h"

void InjectNoUnnamedFiles() {
    dos::useHostUnnamedFiles(false);
}

void ClearInjectedNoUnnamedFiles() {
    dos::useHostUnnamedFiles(true);
}

void InjectNoNamingByDescriptor() {
    dos::nameUnnamedFilesByDescriptor(false);
}

void ClearInjectedNoNamingByDescriptor() {
    dos::nameUnnamedFilesByDescriptor(true);
}

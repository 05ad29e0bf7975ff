// File systems without the host's unnamed files (file_testing.h).
#include <platform/file_testing.h>

#include "dos/host_files.h"

void InjectNoUnnamedFiles() {
    dos::useHostUnnamedFiles(false);
}

void ClearInjectedNoUnnamedFiles() {
    dos::useHostUnnamedFiles(true);
}

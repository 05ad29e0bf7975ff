// The move of a regular file between two host file systems under one drive letter: copied
// with its permission bits and times under a temporary name beside its new name, which it
// takes only once the copy is complete and closed; the source is removed only after that.
#pragma once

#include <string>

namespace dos {

enum class CrossDevice {
    KeepWhatIsThere, // the new name must be free
    Replace,         // the copy takes the place of the file there
};

// 0, or the DOS error. On failure the source stays and no partial copy is left; a source
// that cannot be removed after all leaves the copy it replaced a file with, and is kept too.
int moveAcrossDevices(int fromDirectory, const std::string& fromName, int toDirectory,
                      const std::string& toName, CrossDevice mode);

} // namespace dos

// The move of a regular file between two host file systems under one drive letter: copied
// with its permission bits and times, and the source removed only once the copy is complete
// and closed.
#pragma once

#include <string>

namespace dos {

// 0, or the DOS error; on failure the source stays and no partial copy is left.
int moveAcrossDevices(int fromDirectory, const std::string& fromName, int toDirectory,
                      const std::string& toName);

} // namespace dos

// Temporary entries: a copy is made under a name of its own beside its destination and takes
// the destination's name only once it is complete, so that a stop on the way (a failure, a
// kill) never leaves a partial file under a real name. The names are ~TR, five letters or
// digits and .TMP, valid DOS names, so that what a stopped copy left behind is listed for
// what it is.
#pragma once

#include "dos/path_walk.h"
#include "dos/unique_fd.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// "~TR" + 5 + ".TMP".
constexpr std::size_t temporaryNameLength = 12;

// A fresh name, upper case, as its host name and its DOS name alike.
std::string temporaryName();

// Makes a new entry under a fresh temporary name in the directory of the DOS path
// `directory`, which ends in a backslash: `make` creates the entry the walk ends at (at its
// host name) and answers 0 or the DOS error, DOS_ERROR_FILE_EXISTS to try another name. On
// success `made` holds the new entry's DOS path. 0, or the DOS error.
int makeTemporary(std::string_view directory, const std::function<int(const Walk&)>& make,
                  std::string& made);

// A new empty regular file for writing under a fresh temporary name in the host directory
// open as directoryFd; `name` receives its name. Invalid when none can be made.
UniqueFd createTemporaryFileAt(int directoryFd, mode_t mode, std::string& name);

} // namespace dos

// Watches on the host's disk that end the display's wait, so that a change made while Tralo
// waits for the user (to WIN.INI, say) is seen at once.
#pragma once

#include <string>

namespace host {

// From now on, wakes the display's wait whenever an entry of that name (in any case) in the
// directory is written, created, renamed there, deleted or changed in its attributes. One
// watch for the life of the process: later calls do nothing. Its thread is stopped and joined
// at exit, before the back end it wakes is destroyed (that was made before the watch began,
// so it is destroyed after).
void watchDirectoryEntry(const std::string& directory, const std::string& name);

} // namespace host

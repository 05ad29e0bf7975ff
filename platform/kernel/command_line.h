// The program entry's command line, made from the host's arguments.
#pragma once

#include <string>

namespace kernel {

// The arguments joined by single blanks. Given the Linux way (with a '/', or "." or ".."),
// the whole text is a host path: it is made absolute, its links resolved, and handed on as
// its DOS path, since the program takes its command line as one DOS path.
std::string programCommandLine(int argc, const char* const* argv);

} // namespace kernel

// The program entry's command line, made from the host's arguments.
#pragma once

#include <string>

namespace kernel {

// The arguments joined by single blanks. A DOS path ("C:\DOCS", "D:", "\DOCS") is handed on
// as it is; any other text is a host path, made absolute against the working directory as a
// shell would, its links resolved, and handed on as its DOS path, since the program takes its
// command line as one DOS path. Of a path that does not exist the existing part becomes a
// DOS path and the rest follows as typed; a path no drive reaches stays a host path.
std::string programCommandLine(int argc, const char* const* argv);

} // namespace kernel

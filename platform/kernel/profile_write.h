// Writing profile files whole. Above the DOS layer, whose host writes (and the disk faults the
// tests inject there) it shares.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

// Puts a file holding exactly the text at the host path: the text goes into a new file in the
// same directory, which takes the old file's place (and mode) only once all of it is on the
// disk, so the old file stays whole until then and nothing is ever cut short. A symbolic link
// at the path is replaced itself, never written through. false, and the old file as it was,
// when the text could not be written whole, or the old file is read-only (no write bit) or
// not a regular file.
bool replaceProfileFile(const std::string& hostPath, std::string_view text);

} // namespace kernel

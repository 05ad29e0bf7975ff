// Gives a test its own empty Windows directory (TRALO_WINDIR on a temporary directory), so
// it never reads or writes the user's profiles.
#pragma once

#include "common/scoped_environment.h"
#include "common/temp_dir.h"

#include <gtest/gtest.h>

namespace testing_support {

class ScopedWindowsDirectory {
  public:
    ScopedWindowsDirectory() : variable("TRALO_WINDIR", directory.path().c_str()) {}

    const std::filesystem::path& path() const { return directory.path(); }
    // Writes a file into the Windows directory, such as WIN.INI.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const {
        return directory.write(name, bytes);
    }

  private:
    TempDir directory;
    ScopedEnvironment variable;
};

class WindowsDirectoryTest : public testing::Test {
  protected:
    ScopedWindowsDirectory windowsDirectory;
};

} // namespace testing_support

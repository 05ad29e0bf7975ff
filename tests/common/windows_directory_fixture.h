// Gives a test its own empty Windows directory (TRALO_WINDIR on a temporary directory), so
// it never reads or writes the user's profiles.
#pragma once

#include "common/scoped_environment.h"
#include "common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace testing_support {

class ScopedWindowsDirectory {
  public:
    ScopedWindowsDirectory() : variable("TRALO_WINDIR", directory.path().c_str()) {}

    const std::filesystem::path& path() const { return root; }
    // Writes a file into the Windows directory, such as WIN.INI (parents made as needed).
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const {
        std::filesystem::path file = root / name;
        std::filesystem::create_directories(file.parent_path());
        writeHostFile(file.string(), bytes);
        return file;
    }

  private:
    TempDirectory directory;
    std::filesystem::path root{directory.path()};
    ScopedEnvironment variable;
};

class WindowsDirectoryTest : public testing::Test {
  protected:
    ScopedWindowsDirectory windowsDirectory;
};

} // namespace testing_support

// Temporary host directories mapped as drives, for every test that touches files.
//
//   class MyTest : public DosFixture {};
//   TEST_F(MyTest, Copies) {
//       std::string c = mapDrive('C');          // C: on a new temporary directory
//       writeHostFile(c + "/A.TXT", "abc");     // host paths for setting up and checking
//       ... DosFindFirst("C:\\*.*", 0x17, &data) ...
//   }
//
// Each test starts with an empty drive table and ends with the configured one restored.
#pragma once

#include <platform/dos.h>
#include <platform/dos_drives.h>
#include <platform/file_testing.h>

#include "common/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace dos_testing {

using testing_support::removeHostTree;
using testing_support::TempDirectory;
using testing_support::writeHostFile;

inline std::string readHostFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline void makeHostDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(), "mkdir " + path);
    }
}

inline bool hostExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The names a host directory holds, sorted: what a DOS listing would not show shows here.
inline std::vector<std::string> hostEntries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// How many of the process's descriptors are open on something below the host directory.
inline int descriptorsBelow(const std::string& directory) {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        char target[4096];
        std::string link = "/proc/self/fd/" + std::to_string(fd);
        ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string_view(target, length).starts_with(directory)) ++count;
    }
    return count;
}

// The names a full search gives, in order.
inline std::vector<std::string> searchNames(const std::string& pattern, UINT mask = 0x17) {
    std::vector<std::string> names;
    DosFindData data{};
    for (int answer = DosFindFirst(pattern.c_str(), mask, &data); answer == 0;
         answer = DosFindNext(&data)) {
        names.emplace_back(data.name);
    }
    return names;
}

inline std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The record a search gives for one name, or nullopt.
inline std::optional<DosFindData> searchEntry(const std::string& pattern, std::string_view name,
                                              UINT mask = 0x17) {
    DosFindData data{};
    for (int answer = DosFindFirst(pattern.c_str(), mask, &data); answer == 0;
         answer = DosFindNext(&data)) {
        if (name == data.name) {
            DosFindClose(&data);
            return data;
        }
    }
    return std::nullopt;
}

namespace detail {

inline bool writeProcFile(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file.flush());
}

// Waits for the child up to the limit; false, the child killed, when it did not end by then.
inline bool waitForChild(pid_t child, int& status, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return true;
        if (ended < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

// Runs body in a child after setup; nullopt when fork or setup failed. A child of a process
// with other threads can inherit a lock held at the fork and wait for it forever (seen with the
// sanitizers' allocator, before the child did anything): such a child is killed after two minutes
// and the body runs in a new one.
inline std::optional<bool> runInChild(const std::function<bool()>& setup,
                                      const std::function<bool()>& body) {
    constexpr int setupFailed = 77;
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        pid_t child = ::fork();
        if (child < 0) return std::nullopt;
        if (child == 0) {
            if (!setup()) ::_exit(setupFailed);
            ::_exit(body() ? 0 : 1);
        }
        int status = 0;
        if (!waitForChild(child, status, std::chrono::seconds(120))) continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) == setupFailed) return std::nullopt;
        return WEXITSTATUS(status) == 0;
    }
    return std::nullopt;
}

} // namespace detail

// Runs body in a child process as an ordinary user (nobody, when the tests run as root, who
// may read and write anything), and answers what it returned; nullopt when that cannot be set up.
inline std::optional<bool> runUnprivileged(const std::function<bool()>& body) {
    return detail::runInChild(
        [] {
            if (::getuid() != 0) return true;
            return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        },
        body);
}

// Hands a host tree to the ordinary user that runUnprivileged runs as, so that user may change
// it; nothing to do when the tests do not run as root.
inline void giveHostTreeToUnprivileged(const std::string& path) {
    if (::getuid() != 0) return;
    ::lchown(path.c_str(), 65534, 65534);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        ::lchown(entry.path().c_str(), 65534, 65534);
}

// Whether the host file system of the directory makes files without a name.
inline bool offersUnnamedFiles(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A chain of that many directories named D below the host directory `top` (made first), far
// deeper than a DOS path reaches at 300; answers the host path of the deepest.
inline std::string makeHostChain(const std::string& top, int levels) {
    makeHostDirectory(top);
    std::string path = top;
    for (int level = 0; level < levels; ++level) {
        path += "/D";
        makeHostDirectory(path);
    }
    return path;
}

// A chain below `top` deeper than the layer counts a tree's bytes: a tree size that holds it is a
// lower bound.
inline std::string makeUncountedChain(const std::string& top) {
    return makeHostChain(top, DOS_SUM_TREE_LEVELS + 1);
}

// The first directory of such a chain below the DOS directory `top` that cannot be listed: the
// first whose search pattern ("...\*.*") passes the 259 characters of a DOS path.
inline std::string firstUnlistableLink(std::string top) {
    while (top.size() + 4 <= 259)
        top += "\\D";
    return top;
}

// Runs body in a child process that sees a fresh tmpfs of that size mounted on the existing
// directory, a second host file system inside a drive; nullopt when the host allows no
// private mount.
inline std::optional<bool> runWithTmpfsAt(const std::string& directory,
                                          const std::function<bool()>& body,
                                          const std::string& size = "64m") {
    return detail::runInChild(
        [&] {
            uid_t user = ::getuid();
            gid_t group = ::getgid();
            int flags = CLONE_NEWNS | (user != 0 ? CLONE_NEWUSER : 0);
            if (::unshare(flags) != 0) return false;
            if (user != 0 &&
                (!detail::writeProcFile("/proc/self/setgroups", "deny") ||
                 !detail::writeProcFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
                 !detail::writeProcFile("/proc/self/gid_map",
                                        "0 " + std::to_string(group) + " 1"))) {
                return false;
            }
            return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tralo-test", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) ==
                       0;
        },
        body);
}

class DosFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        DosClearDrives();
        DosDropCaches();
    }

    void TearDown() override {
        ClearInjectedDriveFacts();
        restoreWindowsDirectory();
        DosDropCaches();
        DosReloadDrives();
    }

    // Maps the drive on a new empty directory and answers its host path.
    std::string mapDrive(char letter, UINT kind = DRIVE_FIXED) {
        std::string directory = root_.path() + "/drive-" + letter;
        makeHostDirectory(directory);
        mapDrive(letter, directory, kind);
        return directory;
    }

    void mapDrive(char letter, const std::string& hostDirectory, UINT kind = DRIVE_FIXED) {
        ASSERT_TRUE(DosMapDrive(letter, hostDirectory.c_str(), kind)) << hostDirectory;
    }

    // Makes the drive table come from this SYSTEM.INI text, as at start.
    void useSystemIni(std::string_view contents) {
        std::string windows = root_.path() + "/windows";
        makeHostDirectory(windows);
        writeHostFile(windows + "/SYSTEM.INI", contents);
        if (!savedWindowsDirectory_) {
            const char* saved = std::getenv("TRALO_WINDIR");
            savedWindowsDirectory_ = saved != nullptr ? std::string(saved) : std::string();
            hadWindowsDirectory_ = saved != nullptr;
        }
        ::setenv("TRALO_WINDIR", windows.c_str(), 1);
        DosReloadDrives();
    }

    // A scratch directory of the test, not mapped.
    const std::string& scratch() const { return root_.path(); }

  private:
    void restoreWindowsDirectory() {
        if (!savedWindowsDirectory_) return;
        if (hadWindowsDirectory_) {
            ::setenv("TRALO_WINDIR", savedWindowsDirectory_->c_str(), 1);
        } else {
            ::unsetenv("TRALO_WINDIR");
        }
        savedWindowsDirectory_.reset();
    }

    TempDirectory root_;
    std::optional<std::string> savedWindowsDirectory_;
    bool hadWindowsDirectory_ = false;
};

} // namespace dos_testing

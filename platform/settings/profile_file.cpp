#include "settings/profile_file.h"

#include "codepage/ansi_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

constexpr std::size_t largestProfile = std::size_t{4} << 20;

bool isRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
    int get() const { return fd; }

  private:
    int fd;
};

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view unquoted(std::string_view value) {
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                  value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// The next line of text from position, its end included in the step.
std::string_view nextLine(std::string_view text, std::size_t& position) {
    std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3), position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    return line;
}

std::string_view sectionName(std::string_view header) {
    std::string_view inside = header.substr(1);
    return trimmed(inside.substr(0, inside.find(']')));
}

} // namespace

std::optional<std::string> readProfileFile(const std::string& hostPath) {
    struct stat status {};
    // A link is never followed: the file it names may lie anywhere, and it is never written
    // through either.
    if (lstat(hostPath.c_str(), &status) != 0 || !isRegularFile(status)) return std::nullopt;
    // Non-blocking, in case a FIFO took the file's place since the check.
    FileDescriptor file(
        open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || !isRegularFile(status)) {
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    while (text.size() < largestProfile) {
        ssize_t count = read(file.get(), chunk, sizeof chunk);
        if (count <= 0) break;
        text.append(chunk, static_cast<std::size_t>(count));
    }
    if (text.size() > largestProfile) text.resize(largestProfile);
    return text;
}

std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    text = text.substr(0, text.find('\x1A'));
    bool inSection = false;
    for (std::size_t position = 0; position < text.size();) {
        std::string_view line = trimmed(nextLine(text, position));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (inSection) return std::nullopt; // a later section of the same name is not read
            inSection = text::equalIgnoringCase(sectionName(line), section);
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (text::equalIgnoringCase(trimmed(line.substr(0, equals)), key)) {
            return unquoted(trimmed(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

} // namespace settings

#include <platform/program.h>

#include "kernel/dos_path_bridge.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr UINT programStarted = 33; // any answer above 31 means the program runs
constexpr UINT outOfMemory = 0;
constexpr UINT fileNotFound = 2;
constexpr UINT pathNotFound = 3;
constexpr UINT notAProgram = 11;

struct Launch {
    std::string program; // host path
    std::string_view arguments;
};

std::string_view trimmedBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> blankSeparatedWords(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t start = text.find_first_not_of(' '); start != std::string_view::npos;) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(' ', end);
    }
    return words;
}

bool namesFile(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Where the program's name may end: at the end of the command line or at any blank,
// longest first.
std::vector<std::size_t> nameEnds(std::string_view commandLine) {
    std::vector<std::size_t> ends{commandLine.size()};
    for (std::size_t i = commandLine.size(); i-- > 0;) {
        if (commandLine[i] == ' ') ends.push_back(i);
    }
    return ends;
}

// The program is the longest part of the command line that ends at a blank (or at the end)
// and names an existing file; its arguments are the words after it. DOS names hold no
// blank, but a DOS path may name a file by its exact host name, which may: such a program
// runs too, and no quoting is needed or understood.
std::optional<Launch> findProgram(std::string_view commandLine, UINT& failure) {
    failure = pathNotFound;
    for (std::size_t end : nameEnds(commandLine)) {
        std::optional<std::string> hostPath = kernel::hostPathOfDosPath(commandLine.substr(0, end));
        if (!hostPath) continue;
        if (namesFile(*hostPath)) return Launch{*hostPath, commandLine.substr(end)};
        failure = fileNotFound; // a DOS path names a host path only inside an existing directory
    }
    return std::nullopt;
}

UINT answerForSpawnError(int error) {
    switch (error) {
    case 0:
        return programStarted;
    case ENOMEM:
    case EAGAIN:
        return outOfMemory;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return pathNotFound;
    default:
        return notAProgram; // EACCES, ENOEXEC and the like
    }
}

// The started program gets nothing of Tralo's: no terminal, no open files, no blocked or
// caught signals, and a session of its own.
class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);

        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        sigdelset(&signals, SIGKILL);
        sigdelset(&signals, SIGSTOP);
        posix_spawnattr_setsigdefault(&attributes, &signals);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Starts the program from a short-lived helper process, so the program is no child of
// Tralo and leaves no zombie; the helper's exit status carries posix_spawn's answer.
int spawnDetached(const Launch& launch) {
    std::vector<std::string> words = blankSeparatedWords(launch.arguments);
    words.insert(words.begin(), launch.program);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    SpawnSettings settings;

    pid_t helper = fork();
    if (helper < 0) return errno;
    if (helper == 0) {
        pid_t program = 0;
        _exit(posix_spawn(&program, launch.program.c_str(), &settings.actions, &settings.attributes,
                          argv.data(), environ));
    }
    int status = 0;
    while (waitpid(helper, &status, 0) < 0) {
        if (errno != EINTR) return EAGAIN;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EAGAIN;
}

} // namespace

UINT WinExec(LPCSTR commandLine, int) {
    std::string_view text = trimmedBlanks(commandLine == nullptr ? "" : commandLine);
    UINT failure = fileNotFound;
    std::optional<Launch> launch = text.empty() ? std::nullopt : findProgram(text, failure);
    if (!launch) return failure;
    return answerForSpawnError(spawnDetached(*launch));
}

// Runs a program as a user's shell would, and keeps what it printed and how it ended.
#pragma once

#include "common/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit by itself (a signal)
    std::string out;
    std::string err;
};

struct ProcessOptions {
    // Variables to set (a value) or to remove (nullopt) in the child's environment.
    std::map<std::string, std::optional<std::string>> environment;
    // Where standard output goes instead of being kept, such as /dev/full.
    std::string outputPath;
};

namespace detail {

inline std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> childEnvironment(const ProcessOptions& options) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        std::string text = *variable;
        if (!options.environment.contains(text.substr(0, text.find('=')))) {
            variables.push_back(text);
        }
    }
    for (const auto& [name, value] : options.environment) {
        if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
}

inline std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace detail

// Standard input is /dev/null; standard output and error are kept in files, so a program
// that prints much cannot block on a full pipe.
inline ProcessResult runProcess(std::vector<std::string> arguments,
                                const ProcessOptions& options = {}) {
    TempDirectory scratch;
    const std::string outPath =
        options.outputPath.empty() ? scratch.path() + "/out" : options.outputPath;
    const std::string errPath = scratch.path() + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> environment = detail::childEnvironment(options);
    std::vector<char*> argv = detail::pointersTo(arguments);
    std::vector<char*> envp = detail::pointersTo(environment);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments.front());

    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("lost " + arguments.front());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (options.outputPath.empty()) result.out = detail::contentsOf(outPath);
    result.err = detail::contentsOf(errPath);
    return result;
}

} // namespace testing_support

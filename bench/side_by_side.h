// Timing Tralo's work beside a standard tool's, run in turns in one process so that both
// meet the same caches and the same machine load.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double secondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a tool with its output thrown away, as a user's shell would start it.
inline void runTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("cannot run " + arguments.front());
    }
}

// A scratch directory for the run: $TRALO_BENCH_DIR, else $TMPDIR or /tmp.
inline std::string makeScratchDirectory(const char* name) {
    const char* base = std::getenv("TRALO_BENCH_DIR");
    if (base == nullptr) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

// One line per figure, which scripts/bench gathers into its table:
//   WORK  TRALO UNIT  TOOL FIGURE UNIT  ratio R (target T) ok|OVER
// reportFigure takes any measure (MiB of memory, say) in its unit; report takes seconds.
inline void reportFigure(const char* what, double tralo, double tool, const char* toolName,
                         const char* unit, double target) {
    double ratio = tralo / tool;
    std::printf("%-44s %8.4f %s  %s %8.4f %s  ratio %.2f (target %.2f) %s\n", what, tralo, unit,
                toolName, tool, unit, ratio, target, ratio <= target ? "ok" : "OVER");
}

inline void report(const char* what, double tralo, double tool, const char* toolName,
                   double target) {
    reportFigure(what, tralo, tool, toolName, "s", target);
}

} // namespace bench
